! Module procedures with ENTRY points, called inside the module.
module counters
  implicit none
  integer :: total = 0
  private :: hidden
contains
  subroutine add(k)
    integer, intent(inout) :: k
    k = k + 3
    total = total + k
    return
  entry sub(k)
    k = k - 3
    total = total - k
    return
  entry hidden(k)
    k = 0
  end subroutine add

  integer function twice(n)
    integer, intent(in) :: n
    integer :: tenfold
    twice = 2 * n
    return
  entry tenfold(n)
    tenfold = 10 * n
  end function twice

  real function half(x) result(h)
    real, intent(in) :: x
    h = x / 2.0
    return
  entry quarter(x) result(h)
    h = x / 4.0
  end function half

  subroutine inside(k)
    integer, intent(inout) :: k
    call sub(k)
    call add(k)
    call sub(k)
    print '(A,3I5,F6.2)', 'inside', k, tenfold(k), twice(k) + tenfold(1), quarter(2.0)
    call hidden(k)
    print '(A,I5)', 'hidden', k
  end subroutine inside

  integer function apply(f, n)
    integer, external :: f
    integer, intent(in) :: n
    apply = f(n)
  end function apply
end module counters
