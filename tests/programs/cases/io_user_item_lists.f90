program io_user_item_lists
  implicit none
  type pt
    integer :: id
    real :: x, y
    character(len=3) :: tag
  end type
  type(pt) :: p(3)
  integer :: i, j, n, m(3,4), idx(3)
  real :: a(10)
  complex :: z(3)
  character(len=10) :: s
  character(len=5) :: cs(4)
  logical :: lg(3)
  integer(kind=2) :: i2
  integer(kind=1) :: i1
  integer(kind=8) :: i8
  real(kind=8) :: d2(2,2)
  m = reshape((/ (i, i = 1, 12) /), (/ 3, 4 /))
  p = (/ pt(1, 1.5, 2.5, 'abc'), pt(2, -1.0, 0.0, 'de'), pt(3, 9.0, 8.0, 'xyz') /)
  write(*,'(I2,2F6.2,1X,A)') p
  write(*,'(3I3)') p%id
  write(*,'(4I3)') ((m(i,j), j = 1, 4), i = 1, 3)
  write(*,'(6I3)') m(1:3:2, 2:4)
  write(*,'(6I3)') m(3:1:-1, 4)
  write(*,'(6I3)') (m(i,i), i = 1, 3)
  write(*,'(6I3)') (i, m(i,1), i = 3, 1, -1)
  write(*,'(A,I2)') 'none', (i, i = 1, 0)
  write(*,'(6I3)') ((i*10+j, j = 1, i), i = 1, 3)
  idx = (/ 3, 1, 2 /)
  write(*,'(3I3)') m(idx, 1)
  z = (/ (1.0, 2.0), (-3.5, 0.25), (0.0, -1.0) /)
  write(*,'(2(F6.2,","),1X)') z
  write(*,'(F6.2)') real(z(2))
  write(*,'(F6.2)') aimag(z(2))
  s = 'abcdefghij'
  write(*,'(A,"|",A,"|",A)') s(3:5), s(10:), s(4:3)
  read(*,*) n, (a(i), i = 1, n)
  write(*,'(I3,5F6.2)') n, a(1:n)
  read(*,*) n, m(n, 1:2)
  write(*,'(12I3)') m
  read(*,'(4A)') cs
  write(*,'(4("[",A,"]"))') cs
  read(*,*) (p(i)%id, p(i)%tag, i = 1, 2)
  write(*,'(I3,1X,A)') (p(i)%id, p(i)%tag, i = 1, 3)
  read(*,*) lg
  write(*,'(3L2)') lg
  i1 = -5; i2 = 300; i8 = 1234567890123_8
  write(*,'(I4,I6,I16,1X,Z4,1X,Z4)') i1, i2, i8, i1, i2
  read(*,*) i1, i2, i8
  write(*,'(I4,I6,I20)') i1, i2, i8
  d2 = reshape((/ 1d0, 2d0, 3d0, 4d0 /), (/2,2/))
  write(*,'(2F5.1)') transpose(d2)
  write(*,'(2F5.1)') d2(2,:) * 2
  write(*,'(I3)') size(m), ubound(m)
  write(*,'(A)') (s(i:i), i = 10, 1, -3)
  write(s,'(I10)') 42
  write(*,'(A)') adjustl(s)//'|'
  write(*,'(5I3)') (m(1,j) + 1, j = 1, 4), sum(m)
end program
