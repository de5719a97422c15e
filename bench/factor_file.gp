\\ Peer workload for bench/peers: factors every number of the file named by the
\\ environment variable QUORVEX_FACTOR_FILE, one number a line.
v = readvec(getenv("QUORVEX_FACTOR_FILE"));
for (i = 1, #v, factor(v[i]));
quit
