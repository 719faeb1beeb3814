# The special cubic mixture model of mixregress_dialog_text.ksx: coefficients, fits and S.
A <- c(1,0,0,.5,.5,0,1/3,2/3,1/6,1/6,1,0,0,1/3)
B <- c(0,1,0,.5,0,.5,1/3,1/6,2/3,1/6,0,1,0,1/3)
C <- 1-A-B
y <- c(11.37,13.28,7.58,13.25,8.72,14.53,12.85,11.53,14.43,10.02,10.63,14.66,9.11,11.79)
f <- lm(y ~ -1 + A + B + C + A:B + A:C + B:C + A:B:C)
print(round(coef(f), 3)); print(round(fitted(f), 4)); print(summary(f)$sigma)
