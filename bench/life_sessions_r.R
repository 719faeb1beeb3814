# The peer of bench/life_sessions.cpp, run as a whole process in the benchmark's folder: "read"
# only reads the file named second (time, status, x); "survreg" reads it and fits the Weibull
# regression on x; "survfit" reads it and makes the Kaplan-Meier estimate with its restricted mean
# (with its standard error), median and quartiles, as LTES prints them at BRIEF 1.
library(survival)
args <- commandArgs(trailingOnly = TRUE)
d <- matrix(scan(args[2], what = double(), quiet = TRUE), ncol = 3, byrow = TRUE)
t <- d[, 1]; s <- d[, 2]; x <- d[, 3]
if (args[1] == "survreg") {
  f <- survreg(Surv(t, s) ~ x, dist = "weibull")
  print(summary(f)$table)
}
if (args[1] == "survfit") {
  f <- survfit(Surv(t, s) ~ 1)
  print(f, rmean = "common")
  print(quantile(f, c(0.25, 0.5, 0.75), conf.int = FALSE))
}
