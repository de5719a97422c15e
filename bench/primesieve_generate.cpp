// Peer workload for bench/peers: primesieve's generate_primes into a vector, on one
// thread, as the list side of the comparison. Built by bench/peers against libprimesieve.
#include <cstdint>
#include <cstdio>
#include <primesieve.hpp>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: primesieve_generate START STOP\n");
        return 2;
    }
    primesieve::set_num_threads(1);
    std::vector<std::uint64_t> primes;
    primesieve::generate_primes(std::stoull(argv[1]), std::stoull(argv[2]), &primes);
    std::printf("%zu\n", primes.size());
    return 0;
}
