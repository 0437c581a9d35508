C     COMPLEX ARITHMETIC: A DIRECT DISCRETE FOURIER TRANSFORM AND ITS
C     INVERSE, A RADIX-2 FFT CHECKED AGAINST IT, AND NEWTON'S METHOD
C     ON A POLYNOMIAL WITH COMPLEX ROOTS (HORNER'S RULE).
      PROGRAM CDFT
      PARAMETER (N = 8)
      COMPLEX X(N), Y(N), Z(N), W(N)
      COMPLEX P(4), R, PV, DP
      REAL ERR
      DOUBLE PRECISION PI
      DATA P /(1.0,0.0), (-2.0,0.0), (2.0,0.0), (-1.0,0.0)/
      PI = 4.0D0*DATAN(1.0D0)
      DO 10 K = 1, N
         X(K) = CMPLX(REAL(K-1), REAL(MOD(K,3)) - 1.0)
   10 CONTINUE
      CALL DFT(X, Y, N, -1)
      WRITE (6, 900)
      WRITE (6, 901) (K-1, Y(K), ABS(Y(K)), K = 1, N)
      CALL DFT(Y, Z, N, 1)
      ERR = 0.0
      DO 20 K = 1, N
   20 ERR = MAX(ERR, ABS(Z(K)/N - X(K)))
      WRITE (6, 902) ERR .LT. 1.0E-5
C     THE FFT WORKS IN PLACE
      DO 30 K = 1, N
   30 W(K) = X(K)
      CALL FFT2(W, N)
      ERR = 0.0
      DO 40 K = 1, N
   40 ERR = MAX(ERR, ABS(W(K) - Y(K)))
      WRITE (6, 903) ERR .LT. 1.0E-4
C     ROOTS OF Z**3 - 2Z**2 + 2Z - 1 = (Z - 1)(Z**2 - Z + 1)
      WRITE (6, 904)
      R = (0.0, 1.0)
      CALL NEWTON(P, 3, R)
      WRITE (6, 905) R, ABS(R)
      R = (0.0, -1.0)
      CALL NEWTON(P, 3, R)
      WRITE (6, 905) R, ABS(R)
      R = (2.0, 0.0)
      CALL NEWTON(P, 3, R)
      WRITE (6, 905) R, ABS(R)
      CALL HORNER(P, 3, R, PV, DP)
      WRITE (6, 906) REAL(PV), AIMAG(DP)
      WRITE (6, 907) CONJG((3.0,4.0)), SQRT((-4.0,0.0)),
     1               EXP((0.0,1.0)*REAL(PI)), (1.0,1.0)**2
      STOP
  900 FORMAT (1X, ' K', 8X, 'RE', 10X, 'IM', 9X, 'ABS')
  901 FORMAT (1X, I2, 3F12.5)
  902 FORMAT (1X, 'INVERSE RECOVERS INPUT: ', L1)
  903 FORMAT (1X, 'FFT AGREES WITH DFT: ', L1)
  904 FORMAT (1X, 'NEWTON ROOTS')
  905 FORMAT (1X, '(', F9.6, ',', F9.6, ')', F10.6)
  906 FORMAT (1X, 'P(1) =', F6.2, '  IM P''(1) =', F6.2)
  907 FORMAT (1X, 4('(', F5.1, ',', F5.1, ') '))
      END
C
      SUBROUTINE DFT(X, Y, N, ISIGN)
      COMPLEX X(N), Y(N), S, WK
      DOUBLE PRECISION ANG
      DO 20 K = 1, N
         S = (0.0, 0.0)
         DO 10 J = 1, N
            ANG = ISIGN*8.0D0*DATAN(1.0D0)*(J-1)*(K-1)/N
            WK = CMPLX(REAL(DCOS(ANG)), REAL(DSIN(ANG)))
            S = S + X(J)*WK
   10    CONTINUE
         Y(K) = S
   20 CONTINUE
      RETURN
      END
C
      SUBROUTINE FFT2(A, N)
C     DECIMATION IN TIME, BIT-REVERSED INPUT ORDER FIRST
      COMPLEX A(*), T, U, W
      J = 1
      DO 30 I = 1, N
         IF (I .GE. J) GO TO 10
         T = A(J)
         A(J) = A(I)
         A(I) = T
   10    M = N/2
   20    IF (M .LT. 2 .OR. J .LE. M) GO TO 30
         J = J - M
         M = M/2
         GO TO 20
   30 J = J + M
      L = 1
   40 IF (L .GE. N) RETURN
      ISTEP = 2*L
      U = (1.0, 0.0)
      W = CMPLX(COS(3.14159265/L), -SIN(3.14159265/L))
      DO 60 M = 1, L
         DO 50 I = M, N, ISTEP
            IP = I + L
            T = A(IP)*U
            A(IP) = A(I) - T
            A(I) = A(I) + T
   50    CONTINUE
         U = U*W
   60 CONTINUE
      L = ISTEP
      GO TO 40
      END
C
      SUBROUTINE HORNER(P, N, Z, PV, DP)
      COMPLEX P(*), Z, PV, DP
      PV = P(1)
      DP = (0.0, 0.0)
      DO 10 I = 2, N + 1
         DP = DP*Z + PV
         PV = PV*Z + P(I)
   10 CONTINUE
      RETURN
      END
C
      SUBROUTINE NEWTON(P, N, Z)
      COMPLEX P(*), Z, PV, DP
      DO 10 IT = 1, 40
         CALL HORNER(P, N, Z, PV, DP)
         IF (ABS(PV) .LT. 1.0E-6) RETURN
         Z = Z - PV/DP
   10 CONTINUE
      RETURN
      END
