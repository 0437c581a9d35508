      PROGRAM MISC
      INTRINSIC DSIN, DCOS, DSQRT
      EXTERNAL TWICE
      DOUBLE PRECISION Q, TWICE, XX
      DIMENSION IV(0:5), RV(-2:2)
      CHARACTER*12 S
      CHARACTER*4 C4
      INTEGER IH(2)
      COMMON /BLK/ IA(3)
      DIMENSION IB(5)
      EQUIVALENCE (IA(1), IB(1))
      DATA (IV(I), I = 0, 5) /3*1, 2*-2, 7/, RV /5*0.5/
      DATA S /'HELLO WORLD!'/
      STF(X, Y) = X*X - Y
      Q = 0.0D0
      CALL APPLY(DSIN, 0.5D0, Q)
      WRITE (6,100) Q
      CALL APPLY(DCOS, 0.5D0, Q)
      WRITE (6,100) Q
      CALL APPLY(DSQRT, 2.0D0, Q)
      WRITE (6,100) Q
      CALL APPLY(TWICE, 2.5D0, Q)
      WRITE (6,100) Q
  100 FORMAT (1X, F20.15)
C     REAL DO VARIABLE AND ARITHMETIC IF ON REAL
      N = 0
      DO 10 X = 0.0, 1.0, 0.25
         N = N + 1
         IF (X - 0.5) 5, 6, 7
    5    WRITE (6,'(1X,A,F5.2)') 'LT', X
         GO TO 10
    6    WRITE (6,'(1X,A,F5.2)') 'EQ', X
         GO TO 10
    7    WRITE (6,'(1X,A,F5.2)') 'GT', X
   10 CONTINUE
      WRITE (6,*) 'N', N, STF(3.0, 1.0)
C     ASSIGNED GOTO AND FORMAT
      ASSIGN 20 TO LAB
      ASSIGN 200 TO IFMT
      GO TO LAB, (20)
   20 WRITE (6,IFMT) IV, RV
  200 FORMAT (1X, 6I3, 5F5.1)
      DO 30 K = 1, 4
         GO TO (21, 22, 23), K
         WRITE (6,*) 'FELL', K
         GO TO 30
   21    WRITE (6,*) 'ONE'
         GO TO 30
   22    WRITE (6,*) 'TWO'
         GO TO 30
   23    WRITE (6,*) 'THREE'
   30 CONTINUE
C     ALTERNATE RETURN
      DO 40 K = 1, 3
         CALL ALT(K, *41, *42)
         WRITE (6,*) 'NORMAL', K
         GO TO 40
   41    WRITE (6,*) 'ALT1', K
         GO TO 40
   42    WRITE (6,*) 'ALT2', K
   40 CONTINUE
C     COMMON EXTENDED BY EQUIVALENCE
      DO 50 I = 1, 5
   50 IB(I) = I * 11
      CALL SHOWC
      C4 = S(7:10)
      WRITE (6,210) S(1:5), C4, S(12:)//'?', LEN(S(3:8))
  210 FORMAT (1X, A3, '|', A6, '|', A, I3)
      CALL HSET(IH, 8HABCDEFGH)
      WRITE (6,220) IH
  220 FORMAT (1X, 2A4, 2X, 'T-TEST', T20, 'AT20', TL10, 'BACK', TR2,'R')
      XX = 1.0D150
      WRITE (6,230) XX, 1.0D-150, 12345.678D0, 0.0D0
  230 FORMAT (1X, E12.4, 1X, D12.4, 1X, 2PE14.4, 1X, G10.3)
      WRITE (6,240) -0.0, 1.0E10, 0.000123
  240 FORMAT (1X, F6.2, G12.4, G12.4)
      WRITE (6,250) (I, I = 1, 3), 4.5, 'END'
  250 FORMAT (' VALUES:', 3I2, SP, F6.2, SS, 1X, A)
      DO 60 I = 10, 1
         WRITE (6,*) 'NEVER'
   60 CONTINUE
      K = 0
      DO 70 I = 10, 1, -3
   70 K = K + I
      WRITE (6,*) 'K', K, I
      STOP 7
      END
      SUBROUTINE APPLY(F, X, R)
      DOUBLE PRECISION F, X, R
      EXTERNAL F
      R = F(X)
      END
      DOUBLE PRECISION FUNCTION TWICE(X)
      DOUBLE PRECISION X
      TWICE = 2.0D0 * X
      END
      SUBROUTINE ALT(K, *, *)
      IF (K .EQ. 1) RETURN
      RETURN K - 1
      END
      SUBROUTINE SHOWC
      COMMON /BLK/ J1, J2, J3, J4, J5
      WRITE (6,100) J1, J2, J3, J4, J5
  100 FORMAT (1X, 5I4)
      END
      SUBROUTINE HSET(IH, IX)
      INTEGER IH(2), IX(2)
      IH(1) = IX(2)
      IH(2) = IX(1)
      END
