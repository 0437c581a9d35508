program character_component_arrays
  implicit none
  type item
    integer :: n
    character(len=6) :: name
  end type item
  type box
    type(item) :: it(3)
    character(len=3) :: tag
  end type box
  type(item) :: list(4)
  type(box) :: b(2)
  character(len=6) :: w(4)
  character(len=4) :: short(4)
  integer :: iv(2), i
  list%n = (/ 1, 0, 2, 3 /)
  list%name = 'none'
  write(*,'(4(a,"|"))') list%name
  w = (/ 'alpha ', 'beta  ', 'gamma ', 'delta ' /)
  list%name = w
  write(*,'(4(a,"|"))') list%name
  list(2:4)%name = list(1:3)%name
  write(*,'(4(a,"|"))') list%name
  list(4:1:-1)%name = w
  write(*,'(4(a,"|"))') list%name
  list%name(1:2) = 'zz'
  write(*,'(4(a,"|"))') list%name
  short = 'abcdefgh'
  list%name = short
  write(*,'(4(a,"|"))') list%name
  list%name = 'a longer value'
  write(*,'(4(a,"|"))') list%name
  iv = (/ 3, 1 /)
  list(iv)%name = (/ 'three ', 'one   ' /)
  write(*,'(4(a,"|"))') list%name
  where (list%n > 0) list%name = w
  write(*,'(4(a,"|"))') list%name
  do i = 1, 2
    b(i)%it%name = w(i)
    b(i)%tag = 'b'
  end do
  b(2)%it(2:3)%name = w(3:4)
  write(*,'(3(a,"|"))') b(1)%it%name
  write(*,'(3(a,"|"))') b(2)%it%name
  b%tag = (/ 'one', 'two' /)
  write(*,'(2(a,"|"))') b%tag
  forall (i = 1:4) list(i)%name = w(5 - i)
  write(*,'(4(a,"|"))') list%name
end program character_component_arrays
