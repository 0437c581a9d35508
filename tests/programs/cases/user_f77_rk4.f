C     RUNGE-KUTTA INTEGRATION OF SMALL ODE SYSTEMS, 1984 STYLE.
C     THE RIGHT-HAND SIDE IS PASSED AS AN EXTERNAL; THE PROBLEM
C     CONSTANTS LIVE IN A NAMED COMMON BLOCK.
      PROGRAM RK4DRV
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      PARAMETER (NMAX = 4, NSTEP = 20)
      EXTERNAL FOSC, FDECAY
      COMMON /PARMS/ OMEGA, DAMP, RATE
      DIMENSION Y(NMAX), WORK(NMAX,5)
C     EXACT SOLUTION OF THE DECAY PROBLEM AS A STATEMENT FUNCTION
      EXACT(T) = DEXP(-RATE*T)
      OMEGA = 2.0D0
      DAMP = 0.1D0
      RATE = 1.5D0
C
      Y(1) = 1.0D0
      H = 0.1D0
      T = 0.0D0
      WRITE (6, 900)
      DO 10 I = 1, NSTEP
         CALL RK4(FDECAY, 1, T, Y, H, WORK, NMAX)
         T = T + H
         IF (MOD(I, 5) .NE. 0) GO TO 10
         ERR = DABS(Y(1) - EXACT(T))
         WRITE (6, 901) T, Y(1), EXACT(T), ERR .LT. 1.0D-5
   10 CONTINUE
C
      Y(1) = 1.0D0
      Y(2) = 0.0D0
      T = 0.0D0
      H = 0.05D0
      WRITE (6, 902)
      DO 20 I = 1, 4*NSTEP
         CALL RK4(FOSC, 2, T, Y, H, WORK, NMAX)
         T = T + H
         IF (MOD(I, 16) .EQ. 0) WRITE (6, 903) T, Y(1), Y(2), ENERGY(Y)
   20 CONTINUE
      STOP
  900 FORMAT (1X, 'DECAY PROBLEM'/1X, '     T', 8X, 'Y', 10X,
     1        'EXACT', 5X, 'OK')
  901 FORMAT (1X, F6.2, 2F14.8, L4)
  902 FORMAT (/1X, 'DAMPED OSCILLATOR'/1X, '     T', 8X, 'X', 13X, 'V',
     1        11X, 'ENERGY')
  903 FORMAT (1X, F6.2, 3F14.7)
      END
C
      SUBROUTINE RK4(F, N, T, Y, H, W, LDW)
C     ONE CLASSICAL FOURTH-ORDER STEP.  W(LDW,5) IS WORKSPACE.
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION Y(N), W(LDW,5)
      EXTERNAL F
      HALF = 0.5D0*H
      CALL F(N, T, Y, W(1,1))
      DO 10 I = 1, N
   10 W(I,5) = Y(I) + HALF*W(I,1)
      CALL F(N, T+HALF, W(1,5), W(1,2))
      DO 20 I = 1, N
   20 W(I,5) = Y(I) + HALF*W(I,2)
      CALL F(N, T+HALF, W(1,5), W(1,3))
      DO 30 I = 1, N
   30 W(I,5) = Y(I) + H*W(I,3)
      CALL F(N, T+H, W(1,5), W(1,4))
      DO 40 I = 1, N
         Y(I) = Y(I) + H/6.0D0*(W(I,1) + 2.0D0*(W(I,2) + W(I,3))
     &          + W(I,4))
   40 CONTINUE
      RETURN
      END
C
      SUBROUTINE FDECAY(N, T, Y, DY)
      IMPLICIT DOUBLE PRECISION (A-H,O-Z)
      DIMENSION Y(*), DY(*)
      COMMON /PARMS/ OMEGA, DAMP, RATE
      DY(1) = -RATE*Y(1)
      RETURN
      END
C
      SUBROUTINE FOSC(N, T, Y, DY)
      DOUBLE PRECISION T, Y(N), DY(N)
C     ANOTHER LAYOUT OF /PARMS/: THE SAME STORAGE AS AN ARRAY.
      DOUBLE PRECISION P(3)
      COMMON /PARMS/ P
      DY(1) = Y(2)
      DY(2) = -P(1)**2*Y(1) - 2.0D0*P(2)*Y(2)
      RETURN
      END
C
      DOUBLE PRECISION FUNCTION ENERGY(Y)
      DOUBLE PRECISION Y(2), OM, D1, D2
      COMMON /PARMS/ OM, D1, D2
      ENERGY = 0.5D0*(Y(2)**2 + (OM*Y(1))**2)
      END
