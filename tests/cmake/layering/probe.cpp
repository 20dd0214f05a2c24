// Returns 0 and uses no other code, so it links alone.
int mw_probe() {
    return 0;
}
