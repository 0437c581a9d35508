C     Romberg integration and a Runge-Kutta-Fehlberg step in F77 style
      PROGRAM LEGACY
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      PARAMETER (NMAX = 10)
      DIMENSION R(NMAX, NMAX), WORK(200), Y(2)
      COMMON /CNT/ NFEV, NJAC
      COMMON /PARS/ ALPHA, BETA
      EXTERNAL FUNA, FUNB, DERIV
      ALPHA = 0.5D0
      BETA = 2.0D0
      CALL ROMB(FUNA, 0.0D0, 1.0D0, R, NMAX, 6, RES)
      WRITE (6, 100) RES, NFEV
  100 FORMAT (' ROMBERG A =', F16.12, ' CALLS', I5)
      DO 10 I = 1, 4
         WRITE (6, 110) (R(I, J), J = 1, I)
   10 CONTINUE
  110 FORMAT (1X, 4F14.9)
      NFEV = 0
      CALL ROMB(FUNB, 0.0D0, 3.14159265358979D0, R, NMAX, 8, RES)
      WRITE (6, 100) RES, NFEV
      Y(1) = 1.0D0
      Y(2) = 0.0D0
      T = 0.0D0
      H = 0.1D0
      DO 20 ISTEP = 1, 30
         CALL RKF45(DERIV, 2, T, Y, H, ERR, WORK)
         T = T + H
   20 CONTINUE
      WRITE (6, 120) T, Y, ERR .LT. 1.0D-6
  120 FORMAT (' T =', F6.2, ' Y =', 2F13.8, ' SMALL ERR ', L1)
      CALL CLASSIFY(-3.0D0)
      CALL CLASSIFY(0.0D0)
      CALL CLASSIFY(7.5D0)
      DO 40 K = 1, 4
         GO TO (31, 32, 33), K
         WRITE (6, '(A, I2)') ' COMPUTED GOTO FELL THROUGH', K
         GO TO 40
   31    WRITE (6, '(A)') ' BRANCH ONE'
         GO TO 40
   32    WRITE (6, '(A)') ' BRANCH TWO'
         GO TO 40
   33    WRITE (6, '(A)') ' BRANCH THREE'
   40 CONTINUE
      ISUM = 0
      DO 50 I = 1, 5
      DO 50 J = I, 5
         ISUM = ISUM + I * J
   50 CONTINUE
      WRITE (6, 130) ISUM
  130 FORMAT (' SHARED TERMINAL SUM', I6)
      WRITE (6, 140) ALPHA, BETA
  140 FORMAT (' PARS', 2F6.2, 5X, 'DONE')
      END

      BLOCK DATA INIT
      COMMON /CNT/ NFEV, NJAC
      DATA NFEV, NJAC /2*0/
      END

      SUBROUTINE ROMB(F, A, B, R, LDR, M, RES)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION R(LDR, *)
      H = B - A
      R(1, 1) = 0.5D0 * H * (F(A) + F(B))
      DO 20 I = 2, M
         H = 0.5D0 * H
         S = 0.0D0
         DO 10 K = 1, 2**(I - 2)
            S = S + F(A + DBLE(2*K - 1) * H)
   10    CONTINUE
         R(I, 1) = 0.5D0 * R(I - 1, 1) + H * S
         P = 1.0D0
         DO 15 J = 2, I
            P = P * 4.0D0
            R(I, J) = R(I, J - 1) + (R(I, J - 1) - R(I - 1, J - 1))
     &                / (P - 1.0D0)
   15    CONTINUE
   20 CONTINUE
      RES = R(M, M)
      END

      DOUBLE PRECISION FUNCTION FUNA(X)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      COMMON /CNT/ NFEV, NJAC
      NFEV = NFEV + 1
      FUNA = 4.0D0 / (1.0D0 + X * X)
      RETURN
      ENTRY FUNB(X)
      NFEV = NFEV + 1
      FUNB = SIN(X) ** 2
      END

      SUBROUTINE DERIV(N, T, Y, DY)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION Y(N), DY(N)
      COMMON /PARS/ A, B
      DY(1) = Y(2)
      DY(2) = -B * B * Y(1) - A * 0.0D0 * T
      END

      SUBROUTINE RKF45(F, N, T, Y, H, ERR, W)
      IMPLICIT DOUBLE PRECISION (A-H, O-Z)
      DIMENSION Y(N), W(N, 7)
      CALL F(N, T, Y, W(1, 1))
      DO 1 I = 1, N
    1 W(I, 7) = Y(I) + H * W(I, 1) / 4.0D0
      CALL F(N, T + H / 4.0D0, W(1, 7), W(1, 2))
      DO 2 I = 1, N
    2 W(I, 7) = Y(I) + H * (3.0D0 * W(I, 1) + 9.0D0 * W(I, 2)) / 32.0D0
      CALL F(N, T + 3.0D0 * H / 8.0D0, W(1, 7), W(1, 3))
      DO 3 I = 1, N
    3 W(I, 7) = Y(I) + H * (1932.0D0 * W(I, 1) - 7200.0D0 * W(I, 2)
     &          + 7296.0D0 * W(I, 3)) / 2197.0D0
      CALL F(N, T + 12.0D0 * H / 13.0D0, W(1, 7), W(1, 4))
      DO 4 I = 1, N
    4 W(I, 7) = Y(I) + H * (439.0D0 / 216.0D0 * W(I, 1)
     &          - 8.0D0 * W(I, 2)
     &          + 3680.0D0 / 513.0D0 * W(I, 3) - 845.0D0 / 4104.0D0
     &          * W(I, 4))
      CALL F(N, T + H, W(1, 7), W(1, 5))
      DO 5 I = 1, N
    5 W(I, 7) = Y(I) + H * (-8.0D0 / 27.0D0 * W(I, 1) + 2.0D0 * W(I, 2)
     &  - 3544.0D0 / 2565.0D0 * W(I, 3) + 1859.0D0 / 4104.0D0 * W(I, 4)
     &  - 11.0D0 / 40.0D0 * W(I, 5))
      CALL F(N, T + H / 2.0D0, W(1, 7), W(1, 6))
      ERR = 0.0D0
      DO 6 I = 1, N
         E = H * (W(I, 1) / 360.0D0 - 128.0D0 / 4275.0D0 * W(I, 3)
     &     - 2197.0D0 / 75240.0D0 * W(I, 4) + W(I, 5) / 50.0D0
     &     + 2.0D0 / 55.0D0 * W(I, 6))
         ERR = MAX(ERR, ABS(E))
         Y(I) = Y(I) + H * (16.0D0 / 135.0D0 * W(I, 1)
     &     + 6656.0D0 / 12825.0D0 * W(I, 3)
     &     + 28561.0D0 / 56430.0D0 * W(I, 4) - 9.0D0 / 50.0D0 * W(I, 5)
     &     + 2.0D0 / 55.0D0 * W(I, 6))
    6 CONTINUE
      END

      SUBROUTINE CLASSIFY(X)
      DOUBLE PRECISION X
      IF (X) 10, 20, 30
   10 WRITE (6, 1) 'NEGATIVE', X
      RETURN
   20 WRITE (6, 1) 'ZERO', X
      RETURN
   30 WRITE (6, 1) 'POSITIVE', X
    1 FORMAT (1X, A8, F8.2)
      END
