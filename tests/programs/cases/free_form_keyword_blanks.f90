module keyword_blanks
  implicit none
  type pair
    integer :: a, b
  end type pair
  interface twice
    module procedure twice_int
  end interface twice
contains
  integer function twice_int(k)
    integer, intent(in) :: k
    twice_int = 2 * k
  end function twice_int
  subroutine bump(k)
    integer, intent(in out) :: k
    k = k + 1
  end subroutine bump
  double precision function half(x)
    double precision, intent(in) :: x
    half = x / 2
  end function half
end module keyword_blanks

block data init_c
  integer :: c
  common /blk/ c
  data c /7/
end block data init_c

program free_form_keyword_blanks
  use keyword_blanks
  implicit double precision (d)
  integer :: i, k, total, v(4), c
  common /blk/ c
  type(pair) :: p
  k = 1
  call bump(k)
  total = 0
  do i = 1, 4
    select case (i)
    case (1)
      total = total + 10
    case default
      total = total + i
    end select
    if (i == 1) then
      v(i) = 1
    else if (i == 2) then
      v(i) = 2
    else
      v(i) = 0
    end if
  end do
  where (v == 0)
    v = 9
  else where
    v = -v
  end where
  forall (i = 1:2) v(i) = v(i) * 10
  d = half(3.0d0)
  p = pair(twice(k), c)
  if (k > 0) go to 20
  total = -1
20 continue
  print *, k, total, v
  print *, d, p%a, p%b
end program free_form_keyword_blanks
