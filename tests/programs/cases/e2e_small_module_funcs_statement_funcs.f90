module small_funcs
  implicit none
  integer, save :: calls = 0
contains
  pure integer function sq(x)
    integer, intent(in) :: x
    sq = x * x
  end function sq
  integer function next_id()
    integer, save :: id = 100
    id = id + 1
    next_id = id
    calls = calls + 1
  end function next_id
  subroutine swap(a, b)
    integer, intent(inout) :: a, b
    integer :: t
    t = a; a = b; b = t
  end subroutine swap
  subroutine accumulate(total, x, w)
    real, intent(inout) :: total
    real, intent(in) :: x
    real, intent(in), optional :: w
    if (present(w)) then
      total = total + x * w
    else
      total = total + x
    end if
  end subroutine accumulate
  integer function clamp(x, lo, hi)
    integer, intent(in) :: x, lo, hi
    clamp = x
    if (x < lo) then
      clamp = lo
      return
    end if
    if (x > hi) clamp = hi
  end function clamp
  real function poly3(c, x)
    real, intent(in) :: c(0:3), x
    poly3 = ((c(3) * x + c(2)) * x + c(1)) * x + c(0)
  end function poly3
  recursive integer function gcd(a, b) result(g)
    integer, intent(in) :: a, b
    if (b == 0) then
      g = abs(a)
    else
      g = gcd(b, mod(a, b))
    end if
  end function gcd
end module small_funcs

program inline_candidates
  use small_funcs
  implicit none
  integer :: a(20), i, j, k, s, ids(5), g(10)
  real :: tot, tw, c(0:3), xs(11), ys(11)
  integer :: stf, m
  real :: hyp, p, q
  stf(m) = 3 * m + sq(m - 1)
  hyp(p, q) = sqrt(p * p + q * q)

  do i = 1, 20
    a(i) = sq(i - 10) - stf(i)
  end do
  write(*,'(10i6)') a
  s = 0
  do i = 1, 20
    s = s + clamp(a(i), -50, 20) + sq(clamp(i, 5, 15))
  end do
  write(*,'(a,i8)') 'clamped sum', s
  do i = 1, 19, 2
    call swap(a(i), a(i+1))
  end do
  write(*,'(10i6)') a(1:10)
  do i = 1, 10
    call swap(a(i), a(21 - i))
  end do
  write(*,'(10i6)') a(1:10)
  ids = (/ (next_id(), i = 1, 5) /)
  write(*,'(a,5i5,a,i3)') 'ids', ids, ' calls', calls
  tot = 0.0; tw = 0.0
  do i = 1, 10
    call accumulate(tot, real(i))
    call accumulate(tw, real(i), 1.0 / i)
  end do
  write(*,'(a,2f10.4)') 'totals', tot, tw
  c = (/ 1.0, -2.0, 0.5, 0.25 /)
  do i = 1, 11
    xs(i) = -1.0 + 0.2 * (i - 1)
    ys(i) = poly3(c, xs(i))
  end do
  write(*,'(11f7.3)') ys
  write(*,'(a,f8.4)') 'max', maxval(ys)
  do i = 1, 10
    g(i) = gcd(i * 12, 180 - i * 6)
  end do
  write(*,'(10i4)') g
  k = 0
  do i = 1, 30
    do j = i, 30
      if (gcd(i, j) == 1 .and. hyp(real(i), real(j)) == aint(hyp(real(i), real(j)))) then
        k = k + 1
        write(*,'(a,3i4)') 'primitive triple', i, j, nint(hyp(real(i), real(j)))
      end if
    end do
  end do
  write(*,'(a,i3)') 'triples', k
end program inline_candidates
