# Reference for mroptimize_stackloss.ksx: a full quadratic model of stack loss in air flow, water
# temperature and acid concentration (R's stackloss data), fitted by lm, and the setting within
# the data's ranges where it reaches its largest value (goal maximize with lower bound 0 and an
# unreachable target 60: the desirability rises with the prediction, so the best setting is the
# model's maximum in the box).
d <- stackloss
fit <- lm(stack.loss ~ Air.Flow + Water.Temp + Acid.Conc. + I(Air.Flow^2) + I(Water.Temp^2) +
            I(Acid.Conc.^2) + Air.Flow:Water.Temp + Air.Flow:Acid.Conc. + Water.Temp:Acid.Conc., data = d)
b <- coef(fit)
cat("coefficients:", format(b, digits = 15), "\n")
f <- function(x) sum(b * c(1, x, x^2, x[1] * x[2], x[1] * x[3], x[2] * x[3]))
lo <- sapply(d[, 1:3], min); hi <- sapply(d[, 1:3], max)
best <- NULL
for (s in 1:50) {
  set.seed(s)
  o <- optim(lo + runif(3) * (hi - lo), function(x) -f(x), method = "L-BFGS-B", lower = lo, upper = hi,
             control = list(factr = 1e-2, pgtol = 0))
  if (is.null(best) || o$value < best$value) best <- o
}
cat("maximum at", format(best$par, digits = 10), "value", format(-best$value, digits = 10),
    "desirability", format(-best$value / 60, digits = 10), "\n")
