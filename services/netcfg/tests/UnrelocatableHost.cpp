// A program that carries the NCF functions as Devicedesk.exe does, linked for the same base but
// without base relocations: loaded by a program that holds that base, it cannot be moved.
int main()
{
    return 0;
}
