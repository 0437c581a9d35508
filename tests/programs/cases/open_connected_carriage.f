C     A re-OPEN of a connected unit cannot change CARRIAGECONTROL: the
C     preconnected unit 6 and a named file keep theirs, a different value
C     is refused with 1115 and the same value is accepted.
      PROGRAM OPCC
      INTEGER IOS
      OPEN (6, CARRIAGECONTROL='LIST', IOSTAT=IOS)
      PRINT *, 'LIST', IOS
      OPEN (6, CARRIAGECONTROL='FORTRAN', IOSTAT=IOS)
      PRINT *, 'FORTRAN', IOS
      WRITE (6, '(A)') '0B'
      OPEN (10, FILE='opcc.txt', CARRIAGECONTROL='FORTRAN')
      OPEN (10, FILE='opcc.txt', CARRIAGECONTROL='FORTRAN',
     1      IOSTAT=IOS)
      PRINT *, 'SAME', IOS
      OPEN (10, CARRIAGECONTROL='LIST', IOSTAT=IOS)
      PRINT *, 'OTHER', IOS
      CLOSE (10, STATUS='DELETE')
      END
