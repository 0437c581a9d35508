! Errors of record and positioning statements taken by IOSTAT=: the
! numbers this run time gives them, and each unit left usable after.
program record_errors
  implicit none
  integer :: i, j, k, ios, r
  open (10, file='record_errors.dat', form='unformatted', status='replace')
  write (10) 1, 2
  rewind 10
  read (10, iostat=ios) i, j, k
  call show('READ of more items than the record holds', ios)
  close (10, status='delete')

  open (11, file='record_errors_direct.dat', access='direct', recl=4, status='replace')
  write (11, rec=3) 33
  r = 4
  read (11, rec=r, iostat=ios) k
  call show('READ past the last record', ios)
  r = 0
  write (11, rec=r, iostat=ios) k
  call show('WRITE of record 0', ios)
  backspace (11, iostat=ios)
  call show('BACKSPACE of a direct-access unit', ios)
  close (11)
  read (11, rec=1, iostat=ios) k
  call show('READ after CLOSE', ios)
  open (11, file='record_errors_direct.dat', access='direct', recl=4, action='read', status='old')
  write (11, rec=1, iostat=ios) k
  call show('WRITE on ACTION=READ', ios)
  close (11, status='delete')

  read (12, rec=1, iostat=ios) k
  call show('direct READ of a unit never connected', ios)
  open (13, file='record_errors_seq.dat', status='replace')
  read (13, rec=1, iostat=ios) k
  call show('direct READ of a sequential unit', ios)
  close (13, status='delete')

  open (14, file='record_errors_out.dat', action='write', status='replace')
  write (14, '(A)') 'x'
  backspace (14, iostat=ios)
  call show('BACKSPACE on ACTION=WRITE', ios)
  close (14, status='delete')
contains
  subroutine show(what, ios)
    character(len=*), intent(in) :: what
    integer, intent(in) :: ios
    print '(A,": ",I0)', what, ios
  end subroutine show
end program record_errors
