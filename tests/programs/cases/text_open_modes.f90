program open_modes
  implicit none
  integer :: u, i, j, ios
  real :: x
  character(len=10) :: s
  u = 31
  open(u, status='scratch', form='formatted', blank='zero')
  write(u, '(A)') ' 1 2', '3.5E1', 'ab'
  rewind(u)
  read(u, '(I4)') i
  read(u, '(2PF5.0)') x
  write(*,'(I6,F8.2)') i, x
  read(u, '(A10)') s
  write(*,'("[",A,"]")') s
  close(u)
  open(u, status='scratch', form='formatted', pad='no')
  write(u, '(A)') '12'
  rewind(u)
  read(u, '(I4)', iostat=ios) j
  write(*,'(A,L2)') 'short record without padding fails:', ios /= 0
  rewind(u)
  read(u, '(BN,I1,1X)', iostat=ios) j
  write(*,'(A,I3,I3)') 'BN read:', j, ios
  close(u)
  open(u, status='scratch', form='formatted', delim='quote')
  write(u, *) 'it''s', 'x'
  rewind(u)
  read(u, '(A)') s
  write(*,'(A)') trim(adjustl(s))
  close(u)
end program open_modes
