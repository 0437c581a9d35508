C     P19 -- ENTRY POINTS WITH CHARACTER AND ADJUSTABLE DUMMIES
      PROGRAM P19
      CHARACTER*10 NAME
      CHARACTER*5 TAGS(3)
      REAL V(6), M(3,4)
      DATA TAGS /'RED', 'GREEN', 'BLUE'/
      DO 10 I = 1, 6
   10 V(I) = I
      DO 11 J = 1, 4
      DO 11 I = 1, 3
   11 M(I,J) = I + 10*J
      NAME = 'VECTOR'
      CALL PUTV(NAME, V, 6)
      CALL PUTM(M, 3, 4, 'MATRIX', 2)
      CALL PUTT(3, TAGS, 'COLOURS')
      CALL PUTV('TAIL', V(4), 3)
      CALL STATS(V, 6)
      CALL PUTM(M(2,2), 3, 2, 'SUBMAT', 2)
      END
C
      SUBROUTINE PUTV(TITLE, X, N)
      CHARACTER*(*) TITLE, HEAD
      CHARACTER*(*) T(*)
      REAL X(N), A(LDA, NC)
      WRITE (6,100) TITLE, LEN(TITLE), (X(I), I = 1, N)
  100 FORMAT (1X,A,I3,':',6F6.1)
      RETURN
      ENTRY PUTM(A, LDA, NC, HEAD, NR)
      WRITE (6,101) HEAD, LDA, NC, NR
  101 FORMAT (1X,A,3I3)
      DO 20 I = 1, NR
         WRITE (6,102) (A(I,J), J = 1, NC)
   20 CONTINUE
  102 FORMAT (1X,4F7.1)
      RETURN
      ENTRY PUTT(N, T, HEAD)
      WRITE (6,103) HEAD, LEN(HEAD), LEN(T(1)), (T(I), I = 1, N)
  103 FORMAT (1X,A,2I3,3(1X,'"',A,'"'))
      RETURN
      ENTRY STATS(X, N)
      S = 0.0
      DO 30 I = 1, N
   30 S = S + X(I)
      WRITE (6,104) N, S, S / N
  104 FORMAT (1X,'N',I3,' SUM',F7.1,' MEAN',F7.3)
      END
