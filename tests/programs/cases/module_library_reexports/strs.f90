module strs
  use kinds, only: tag, primes
  implicit none
  integer, save :: calls = 0
  character(len=12), save :: last = 'start'
contains
  function pad(s, n) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: n
    character(len=len_trim(s)+n) :: r
    calls = calls + 1
    r = trim(s) // repeat('*', n)
    last = r
  end function
  function upto(n, lo) result(v)
    integer, intent(in) :: n
    integer, intent(in), optional :: lo
    integer :: v(n)
    integer :: i, l
    l = 1
    if (present(lo)) l = lo
    v = (/ (primes(mod(i-1,5)+1) * l, i = 1, n) /)
  end function
  function label(k) result(s)
    integer, intent(in) :: k
    character(len=len(tag)+4) :: s
    write(s, '(a,i4.4)') tag, k
  end function
end module strs
