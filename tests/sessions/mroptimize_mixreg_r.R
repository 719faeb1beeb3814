# Reference for mroptimize_mixreg.ksx: the special cubic model fitted by lm and its largest value
# over the simplex, by a grid of step 0.001 and optim from the grid's best point.
x1 <- c(1,0,0,.5,.5,0,1/3,2/3,1/6,1/6,1,0,0,1/3); x2 <- c(0,1,0,.5,0,.5,1/3,1/6,2/3,1/6,0,1,0,1/3); x3 <- 1-x1-x2
y <- c(11.37,13.28,7.58,13.25,8.72,14.53,12.85,11.53,14.43,10.02,10.63,14.66,9.11,11.79)
b <- coef(lm(y ~ 0 + x1 + x2 + x3 + I(x1*x2) + I(x1*x3) + I(x2*x3) + I(x1*x2*x3)))
f <- function(p) sum(b * c(p, p[1]*p[2], p[1]*p[3], p[2]*p[3], p[1]*p[2]*p[3]))
g <- function(a) { p <- c(a[1], a[2], 1 - a[1] - a[2]); if (any(p < 0)) -Inf else f(p) }
best <- -Inf
for (i in 0:1000) for (j in 0:(1000-i)) { v <- g(c(i,j)/1000); if (v > best) { best <- v; arg <- c(i,j)/1000 } }
o <- optim(arg, function(a) -g(a), control = list(reltol = 1e-14))
options(digits = 10); print(c(o$par, 1 - sum(o$par))); print(-o$value); print((-o$value - 10)/6)
