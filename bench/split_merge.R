# The session of bench_split_merge in R: 2x10^6 rows of a group, a key and two normal columns,
# split by the group and the halves merged by the key (all = TRUE). Run: Rscript bench/split_merge.R
t <- system.time({
  n <- 1000000
  d <- data.frame(g = rep(1:2, each = n), key = c(1:n, 1:n), x = rnorm(2 * n), y = rnorm(2 * n))
  s <- split(d, d$g)
  m <- merge(s[[1]], s[[2]], by = "key", all = TRUE)
})
cat(nrow(m), "rows;", t[["elapsed"]], "s elapsed\n")
