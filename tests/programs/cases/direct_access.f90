! Direct access: records written out of order read back by number, a
! record never written reads as zeros, a formatted record is padded with
! blanks to RECL=, and NEXTREC= follows the last record transferred.
program direct_access
  implicit none
  integer :: k, n
  character(len=5) :: text
  open (10, file='direct_access.dat', access='direct', recl=4, form='unformatted')
  write (10, rec=3) 33
  write (10, rec=1) 11
  read (10, rec=3) k
  print '(A,I0)', 'record 3: ', k
  read (10, rec=1) k
  print '(A,I0)', 'record 1: ', k
  read (10, rec=2) k
  print '(A,I0)', 'record 2: ', k
  write (10, rec=5) 55
  inquire (10, nextrec=n)
  print '(A,I0)', 'NEXTREC= after record 5: ', n
  close (10, status='delete')
  open (11, file='direct_text.dat', access='direct', recl=5, form='formatted')
  write (11, '(A)', rec=1) 'x'
  read (11, '(A)', rec=1) text
  print '(3A)', '[', text, ']'
  close (11, status='delete')
end program direct_access
