// The application entry; the window, workspace and web views are wired here as they land.
int main() { return 0; }
