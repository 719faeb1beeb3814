# Times R's acf on 10^6 values of an autoregressive series at 40 lags (the figure to compare
# with bench_acf). Prints the median time in milliseconds of five runs.
set.seed(20261214)
x <- as.numeric(filter(rnorm(1e6), 0.6, method = "recursive"))
times <- replicate(5, system.time(acf(x, lag.max = 40, plot = FALSE))[["elapsed"]])
cat(1000 * median(times), "ms\n")
