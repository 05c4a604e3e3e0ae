// Placeholder entry; the real one comes with the form.
int main() { return 0; }
