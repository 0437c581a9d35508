C     CUBIC SPLINE FIT AND EVALUATION, TABULAR REPORT
      PROGRAM SPLREP
      DIMENSION X(11), Y(11), WORK(44), TAB(3,11), YY(6,2)
      DIMENSION IDX(4)
      CHARACTER*8 TITLE
      COMMON /CONST/ PI
      DATA TITLE /'SPLINE'/, IDX /1, 4, 7, 11/
      PI = 3.14159265
      N = 11
      DO 10 I = 1, N
         X(I) = FLOAT(I-1) * 0.1 * PI
         Y(I) = SIN(X(I))
   10 CONTINUE
C     B, C, D COEFFICIENTS LIVE IN ONE WORK ARRAY
      CALL SPLINE(N, X, Y, WORK(1), WORK(N+1), WORK(2*N+1))
      CALL REPORT(TITLE, N, X, Y, WORK, WORK(N+1), WORK(2*N+1))
C     PASS 2-D TAB AS 1-D
      DO 20 I = 1, N
         U = X(I) + 0.05 * PI
         TAB(1,I) = U
         TAB(2,I) = SEVAL(N, U, X, Y, WORK(1), WORK(N+1), WORK(2*N+1))
         TAB(3,I) = TAB(2,I) - SIN(U)
   20 CONTINUE
      CALL PRT1D(TAB, 3*N)
      CALL PRT2D(TAB(1,2), 3, 2)
      WRITE (6,300) (IDX(K), TAB(2,IDX(K)), K = 1, 4)
  300 FORMAT (2(1X, 'I=', I3, ' S=', F9.6, :, ' |'))
      CALL HOLL
      END
      SUBROUTINE SPLINE(N, X, Y, B, C, D)
      INTEGER N, NM1, IB, I
      REAL X(N), Y(N), B(N), C(N), D(N), T
      NM1 = N - 1
      IF (N .LT. 2) RETURN
      IF (N .LT. 3) GO TO 50
      D(1) = X(2) - X(1)
      C(2) = (Y(2) - Y(1)) / D(1)
      DO 10 I = 2, NM1
         D(I) = X(I+1) - X(I)
         B(I) = 2. * (D(I-1) + D(I))
         C(I+1) = (Y(I+1) - Y(I)) / D(I)
         C(I) = C(I+1) - C(I)
   10 CONTINUE
      B(1) = -D(1)
      B(N) = -D(N-1)
      C(1) = 0.
      C(N) = 0.
      IF (N .EQ. 3) GO TO 15
      C(1) = C(3)/(X(4)-X(2)) - C(2)/(X(3)-X(1))
      C(N) = C(N-1)/(X(N)-X(N-2)) - C(N-2)/(X(N-1)-X(N-3))
      C(1) = C(1)*D(1)**2/(X(4)-X(1))
      C(N) = -C(N)*D(N-1)**2/(X(N)-X(N-3))
   15 DO 20 I = 2, N
         T = D(I-1)/B(I-1)
         B(I) = B(I) - T*D(I-1)
         C(I) = C(I) - T*C(I-1)
   20 CONTINUE
      C(N) = C(N)/B(N)
      DO 30 IB = 1, NM1
         I = N - IB
         C(I) = (C(I) - D(I)*C(I+1))/B(I)
   30 CONTINUE
      B(N) = (Y(N) - Y(NM1))/D(NM1) + D(NM1)*(C(NM1) + 2.*C(N))
      DO 40 I = 1, NM1
         B(I) = (Y(I+1) - Y(I))/D(I) - D(I)*(C(I+1) + 2.*C(I))
         D(I) = (C(I+1) - C(I))/D(I)
         C(I) = 3.*C(I)
   40 CONTINUE
      C(N) = 3.*C(N)
      D(N) = D(N-1)
      RETURN
   50 B(1) = (Y(2)-Y(1))/(X(2)-X(1))
      C(1) = 0.
      D(1) = 0.
      B(2) = B(1)
      C(2) = 0.
      D(2) = 0.
      RETURN
      END
      REAL FUNCTION SEVAL(N, U, X, Y, B, C, D)
      INTEGER N, I, J, K
      REAL U, X(N), Y(N), B(N), C(N), D(N), DX
      SAVE I
      DATA I /1/
      IF (I .GE. N) I = 1
      IF (U .LT. X(I)) GO TO 10
      IF (U .LE. X(I+1)) GO TO 30
   10 I = 1
      J = N + 1
   20 K = (I+J)/2
      IF (U .LT. X(K)) J = K
      IF (U .GE. X(K)) I = K
      IF (J .GT. I+1) GO TO 20
   30 DX = U - X(I)
      SEVAL = Y(I) + DX*(B(I) + DX*(C(I) + DX*D(I)))
      RETURN
      END
      SUBROUTINE REPORT(TITLE, N, X, Y, B, C, D)
      CHARACTER*(*) TITLE
      DIMENSION X(*), Y(*), B(*), C(*), D(*)
      WRITE (6,100) TITLE
  100 FORMAT ('1', A, ' COEFFICIENTS' / '0', 4X, 'I', 5X, 'X', 10X,
     1  'Y', 10X, 'B', 10X, 'C', 10X, 'D' / ' ', 60('='))
      DO 10 I = 1, N, 2
         WRITE (6,110) I, X(I), Y(I), B(I), C(I), D(I)
   10 CONTINUE
  110 FORMAT (' ', I5, 5F11.5)
      WRITE (6,120)
  120 FORMAT ('+', 60('_'))
      END
      SUBROUTINE PRT1D(A, N)
      DIMENSION A(N)
      WRITE (6,100) (A(I), I = 1, N, 5)
  100 FORMAT (' 1D:', 3(2X, F8.4) / (4X, 3(2X, F8.4)))
      END
      SUBROUTINE PRT2D(A, M, N)
      DIMENSION A(M, N)
      DO 10 J = 1, N
   10 WRITE (6,100) J, (A(I,J), I = 1, M)
  100 FORMAT (' COL', I2, 3F10.5)
      END
      SUBROUTINE HOLL
      INTEGER IH(3)
      REAL R
      DATA IH /4HABCD, 4HEFGH, 2HIJ/
      WRITE (6,100) IH
  100 FORMAT (1X, 3A4)
      WRITE (6,110)
  110 FORMAT (1X, 11HHOLLERITH: , 3HX=1, 2X, 5H'Q'Z )
      R = 12.5
      WRITE (6,120) R, -R, R
  120 FORMAT (1X, 2(F6.2, 1X, E10.3), 1X, G12.4)
      WRITE (6,130) 1, 2, 3, 4, 5, 6, 7
  130 FORMAT (1X, 2(I2, 2(I3)), 1X, '/')
      END
