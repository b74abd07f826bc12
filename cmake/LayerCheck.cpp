// Links one layer of the program whole; it runs nothing.
int main() {
    return 0;
}
