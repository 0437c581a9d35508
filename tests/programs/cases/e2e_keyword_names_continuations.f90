module if
  implicit none
  integer :: then = 3, else = 4
contains
  integer function end(do)
    integer, intent(in) :: do
    end = do * then
  end function end
end module if
program keywords
  use if
  implicit none
  integer :: do, enddo, function, call, sum, len, i, select, case, where, stop
  real :: real, dimension(3), character
  logical :: logical
  character(len=10) :: format
  integer :: data(4)
  data data /1, 2, 3, 4/
  do = 5; enddo = 6
  function = end(do) + else
  call = 0
  do i = 1, 3
    call = call + i
  end do
  sum = 10
  len = sum + call
  real = 1.5
  dimension = (/ 1.0, 2.0, 3.0 /) * real
  character = maxval(dimension)
  logical = real > 1.0
  format = '(i5,f6.2)'
  select = 2
  select case (select)
  case (2)
    case = 20
  case default
    case = -1
  end select
  where = 7
  where (dimension > 2.0) dimension = 0.0
  stop = 1
  if (stop == 1) then; stop = 2; else if (stop == 3) then; stop = 4; end if
  write(*, format) function, character
  write(*,'(8i4)') do, enddo, call, len, case, where, stop, data(3)
  write(*,'(3f6.2,l2)') dimension, logical
  write(*,'(a)') 'bang ! inside; and &amp; ampersand'
  write(*,'(a)') 'split str&
       &ing across lines'
  i = 1 + &
    ! comment between continuation lines
    2
  write(*,'(i3, i3)') i, intrinsic_sum((/ 1, 2, 3 /))
contains
  integer function intrinsic_sum(v)
    integer, intent(in) :: v(:)
    intrinsic :: sum
    intrinsic_sum = sum(v)
  end function intrinsic_sum
end program keywords
