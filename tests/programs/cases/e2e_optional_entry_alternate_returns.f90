! A statistics module with OPTIONAL and keyword arguments building a run-time
! FORMAT, a SAVEd accumulator with an ENTRY, alternate returns, SELECT CASE
! ranges, and recursive and iterative integer functions.
module stats
  implicit none
  private
  public :: describe, counter, mean_sd
  integer, save :: ncalls = 0
contains
  subroutine describe(x, label, width, precise)
    real, intent(in) :: x(:)
    character(len=*), intent(in), optional :: label
    integer, intent(in), optional :: width
    logical, intent(in), optional :: precise
    character(len=32) :: fmt
    integer :: w
    real :: m, s
    ncalls = ncalls + 1
    w = 10
    if (present(width)) w = width
    if (present(precise)) then
      if (precise) then
        write(fmt, '(a,i0,a,i0,a)') '(a,2f', w, '.', 5, ')'
      else
        write(fmt, '(a,i0,a,i0,a)') '(a,2f', w, '.', 1, ')'
      end if
    else
      write(fmt, '(a,i0,a)') '(a,2f', w, '.3)'
    end if
    call mean_sd(x, m, s)
    if (present(label)) then
      write(*, fmt) label, m, s
    else
      write(*, fmt) 'data', m, s
    end if
  end subroutine
  subroutine mean_sd(x, m, s)
    real, intent(in) :: x(:)
    real, intent(out) :: m, s
    m = sum(x) / size(x)
    s = sqrt(sum((x - m)**2) / max(1, size(x) - 1))
  end subroutine
  integer function counter()
    counter = ncalls
  end function
end module

subroutine multi(x, y)
  real :: x, y
  real, save :: acc = 0.0
  acc = acc + x
  y = acc
  return
  entry reset(x)
  acc = x
end subroutine

subroutine check(k, *, *)
  integer :: k
  if (k < 0) return 1
  if (k == 0) return 2
end subroutine

program a6
  use stats
  implicit none
  real :: d(7) = (/ 2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0 /)
  real :: y
  integer :: i, k
  call describe(d)
  call describe(d, 'dee', precise=.true.)
  call describe(width=6, x=d(2:6), label='part')
  call describe(d(::2), precise=.false.)
  print *, 'calls', counter()
  call multi(1.0, y); call multi(2.5, y); print '(f6.2)', y
  call reset(10.0); call multi(1.0, y); print '(f6.2)', y
  do i = -1, 1
    call check(i, *10, *20)
    print *, i, 'positive'
    cycle
10  print *, i, 'negative'
    cycle
20  print *, i, 'zero'
  end do
  do k = 1, 12, 3
    select case (k)
    case (:2)
      print *, k, 'low'
    case (3:5, 7)
      print *, k, 'mid'
    case default
      print *, k, 'high'
    end select
  end do
  print *, fact(10), fib(20)
contains
  recursive function fact(n) result(r)
    integer, intent(in) :: n
    integer :: r
    if (n <= 1) then
      r = 1
    else
      r = n * fact(n - 1)
    end if
  end function
  integer function fib(n)
    integer, intent(in) :: n
    integer :: a, b, t, j
    a = 0; b = 1
    do j = 1, n
      t = a + b; a = b; b = t
    end do
    fib = a
  end function
end program
