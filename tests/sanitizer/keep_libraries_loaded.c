// Linked into every program of the sanitizer build. The GL driver and the libraries it pulls in
// are unloaded when the last window or context goes; the leak check runs at exit, after that, and
// then sees the driver's still-referenced memory as leaked from an unknown place. Keeping every
// library mapped until the process ends lets the check follow those references and name the
// library of anything really lost, so the suppressions file can single out the driver's own.

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
