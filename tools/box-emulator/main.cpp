#include <cstdio>

int main() {
    std::fputs("kelvara-box: noch keine Box-Arten\n", stderr);
    return 2;
}
