C     GAUSS-SEIDEL RELAXATION ON A RECTANGLE.  THE GRID IS AN ADJUSTABLE
C     ARRAY WHOSE LEADING DIMENSION IS PASSED; THE BOUNDARY VALUES COME
C     FROM A FUNCTION PASSED DOWN THROUGH TWO LEVELS OF CALLS.
      SUBROUTINE SETBND(U, LDU, NX, NY, G)
      INTEGER LDU, NX, NY, I, J
      REAL U(LDU, *), G, H
      EXTERNAL G
      H = 1.0/REAL(NX - 1)
      DO 10 I = 1, NX
         U(I, 1) = G(REAL(I-1)*H, 0.0)
         U(I, NY) = G(REAL(I-1)*H, 1.0)
   10 CONTINUE
      DO 20 J = 2, NY - 1
         U(1, J) = G(0.0, REAL(J-1)/REAL(NY-1))
         U(NX, J) = G(1.0, REAL(J-1)/REAL(NY-1))
   20 CONTINUE
      RETURN
      END
C
      SUBROUTINE SOLVE(U, LDU, NX, NY, G, TOL, MAXIT, NIT, *)
      INTEGER LDU, NX, NY, MAXIT, NIT, I, J
      REAL U(LDU, NY), G, TOL, DIF, OLD, OMEGA
      EXTERNAL G
      PARAMETER (OMEGA = 1.5)
      CALL SETBND(U, LDU, NX, NY, G)
      DO 40 NIT = 1, MAXIT
         DIF = 0.0
         DO 30 J = 2, NY - 1
            DO 30 I = 2, NX - 1
               OLD = U(I, J)
               U(I, J) = OLD + OMEGA*(0.25*(U(I-1,J) + U(I+1,J)
     1                   + U(I,J-1) + U(I,J+1)) - OLD)
               DIF = MAX(DIF, ABS(U(I, J) - OLD))
   30    CONTINUE
         IF (DIF .LT. TOL) RETURN
   40 CONTINUE
      NIT = MAXIT
      RETURN 1
      END
C
      REAL FUNCTION COLSUM(V, N)
C     A COLUMN OF THE GRID, PASSED AS ITS FIRST ELEMENT
      INTEGER N, I
      REAL V(N)
      COLSUM = 0.0
      DO 10 I = 1, N
   10 COLSUM = COLSUM + V(I)
      RETURN
      END
