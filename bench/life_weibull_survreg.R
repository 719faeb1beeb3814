# Times R's survreg on the 10^6 right-censored Weibull times of bench_life_weibull (shape 1.5,
# scale 100, censored at 150). Prints the median time in milliseconds of five runs.
library(survival)
i <- 1:1e6
u <- (i * 0.6180339887498949) %% 1
t <- 100 * (-log1p(-u))^(1 / 1.5)
status <- as.integer(t <= 150)
t <- pmin(t, 150)
times <- replicate(5, system.time(survreg(Surv(t, status) ~ 1, dist = "weibull"))[["elapsed"]])
cat(1000 * median(times), "ms\n")
