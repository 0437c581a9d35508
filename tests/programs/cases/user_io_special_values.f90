program user_io_special_values
  implicit none
  integer :: i, ios, rl, n
  integer(8) :: k8
  real :: x, inf, nan, zero
  double precision :: d
  character(len=30) :: s
  character(len=5) :: c5(3)
  logical :: ex, op
  zero = 0.0
  inf = 1.0 / zero
  nan = zero / zero
  write(*,'(F8.2,"|",E10.3,"|",G10.3,"|",ES10.2,"|")') inf, -inf, inf, -inf
  write(*,'(F8.2,"|",I4)') nan, 1
  write(*,'(SP,F8.2,"|",F3.1,"|")') inf, inf
  write(*,'(ES15.6E3,1X,ES15.6E3)') huge(1.0d0), tiny(1.0d0)
  write(*,'(ES14.6,1X,ES14.6)') huge(1.0), tiny(1.0)
  write(*,'(E14.6)') 1.0e-40
  k8 = -1_8
  write(*,'(Z16,1X,I20)') k8, huge(k8)
  write(*,'(B64)') 5_8
  write(*,'(O22)') k8
  s = '  FFFFFFFFFF'
  read(s,'(Z12)') k8
  write(*,'(I20)') k8
  s = ' 9223372036854775807'
  read(s,*) k8
  write(*,'(I20)') k8
  s = '1.0e999'
  read(s,*,iostat=ios) x
  write(*,'(A,L2)') 'real overflow fails', ios /= 0
  s = 'Infinity -inf NaN'
  read(s,*,iostat=ios) x, d
  write(*,'(I3,2L2)') ios, x > huge(x), d < -huge(d)
  ! the smallest subnormals printed and read back
  d = tiny(1.0d0) * epsilon(1.0d0)
  write(s, '(ES25.16E3)') d
  d = 0
  read(s, *) d
  write(*,'(A,Z17)') trim(s), d
  write(s, *) -tiny(1.0d0) * epsilon(1.0d0)
  d = 0
  read(s, *) d
  write(*,'(A,Z17)') trim(s), d
  x = tiny(1.0) * epsilon(1.0)
  write(s, *) x
  x = 0
  read(s, *) x
  write(*,'(A,Z9)') trim(s), x
  ! formatted direct access: short writes are padded, long reads fail
  open(9, file='p6.dat', access='direct', form='formatted', recl=10, status='replace')
  write(9, '(A)', rec=2) 'abc'
  read(9, '(A10)', rec=2) s
  write(*,'("[",A,"]")') s(1:10)
  read(9, '(A12)', rec=2, iostat=ios) s
  write(*,'(A,L2,"[",A,"]")') 'long read', ios /= 0, s(1:12)
  write(9, '(A12)', rec=3, iostat=ios) 'abcdefghijkl'
  write(*,'(A,L2)') 'long write fails', ios /= 0
  close(9, status='delete')
  ! iolength of mixed lists
  inquire(iolength=rl) i, x, d, c5, s(1:7)
  write(*,'(A,I4)') 'iolength', rl
  ! opening a connected unit on another file closes the first
  open(10, file='p6a.txt', status='replace')
  write(10,'(A)') 'a'
  open(10, file='p6b.txt', status='replace')
  write(10,'(A)') 'b'
  inquire(file='p6a.txt', opened=op, exist=ex)
  write(*,'(A,2L2)') 'first file closed', .not. op, ex
  ! the same file on a second unit is refused
  open(11, file='p6b.txt', status='old', iostat=ios)
  write(*,'(A,L2)') 'second unit on same file refused', ios /= 0
  close(10, status='delete')
  open(10, file='p6a.txt')
  close(10, status='delete')
  ! inquire by a name spelled differently
  open(12, file='p6c.txt', status='replace')
  inquire(file='./p6c.txt', opened=op, number=n)
  write(*,'(A,L2,I4)') 'dot slash', op, n
  close(12, status='delete')
end program user_io_special_values
