// A bare executable that carries a version stamp of its own, for reading it back in tests.
int main()
{
    return 0;
}
