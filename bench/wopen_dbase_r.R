# The peer of bench/wopen_dbase.cpp. "make FILE": writes the benchmark's dBase table with
# foreign::write.dbf (10^6 records: seven numeric fields, three character fields).
# "read FILE": reads it with foreign::read.dbf and prints the time of the read itself.
# "start": loads the package only (the start-up the benchmark subtracts).
# usage: Rscript wopen_dbase_r.R make|read|start [FILE]
suppressMessages(library(foreign))
args <- commandArgs(trailingOnly = TRUE)
if (args[1] == "make") {
  set.seed(20261217)
  n <- 1000000
  df <- data.frame(
    x1 = round(rnorm(n, 50, 10), 4), x2 = round(rnorm(n, 0, 1), 6), x3 = round(runif(n) * 1000, 2),
    x4 = as.numeric(sample.int(100, n, TRUE)), x5 = round(rexp(n), 5), x6 = round(rnorm(n, 1e4, 2e3), 1),
    x7 = round(runif(n, -1, 1), 6),
    g1 = sample(c("alpha", "beta", "gamma", "delta"), n, TRUE),
    g2 = sprintf("id%07d", sample.int(n)),
    g3 = sample(c("low", "medium", "high"), n, TRUE),
    stringsAsFactors = FALSE)
  write.dbf(df, args[2])
} else if (args[1] == "read") {
  t <- system.time(d <- read.dbf(args[2], as.is = TRUE))[["elapsed"]]
  cat(sprintf("read.dbf %d x %d: %.3f s\n", nrow(d), ncol(d), t))
}
