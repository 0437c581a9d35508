! Every relation of REAL(4), REAL(8) and REAL(16) operands, NaNs among them,
! as IF statements, LOGICAL values, MERGE, and the IF triangles and diamonds
! of REAL moves that become selects at -O3.  Each pair of operands prints ten
! letters: <  <=  >  >=  ==  /=  and .NOT. of <  <=  >  >=.  A NaN operand
! makes every relation false except /=.
subroutine show(tag, s)
  implicit none
  character(len=*), intent(in) :: tag
  character(len=10), intent(in) :: s(9)
  write (*, '(a,9(1x,a))') tag, s
end subroutine

subroutine letters(l, s)
  implicit none
  logical, intent(in) :: l(10)
  character(len=10), intent(out) :: s
  integer :: i
  do i = 1, 10
    s(i:i) = merge('T', 'F', l(i))
  end do
end subroutine

subroutine rel4(av, bv, n)
  implicit none
  integer, intent(in) :: n
  real(4), intent(in) :: av(n), bv(n)
  real(4) :: a, b, p, q, y, x(10)
  character(len=10) :: s(9)
  logical :: l(10)
  integer :: k
  p = 1; q = 0
  do k = 1, n
    a = av(k); b = bv(k); s(k) = 'FFFFFFFFFF'
    if (a < b) s(k)(1:1) = 'T'
    if (a <= b) s(k)(2:2) = 'T'
    if (a > b) s(k)(3:3) = 'T'
    if (a >= b) s(k)(4:4) = 'T'
    if (a == b) s(k)(5:5) = 'T'
    if (a /= b) s(k)(6:6) = 'T'
    if (.not. a < b) s(k)(7:7) = 'T'
    if (.not. a <= b) s(k)(8:8) = 'T'
    if (.not. a > b) s(k)(9:9) = 'T'
    if (.not. a >= b) s(k)(10:10) = 'T'
  end do
  call show('r4  if   ', s)
  do k = 1, n
    a = av(k); b = bv(k)
    l(1) = a < b
    l(2) = a <= b
    l(3) = a > b
    l(4) = a >= b
    l(5) = a == b
    l(6) = a /= b
    l(7) = .not. a < b
    l(8) = .not. a <= b
    l(9) = .not. a > b
    l(10) = .not. a >= b
    call letters(l, s(k))
  end do
  call show('r4  value', s)
  do k = 1, n
    a = av(k); b = bv(k)
    x(1) = merge(p, q, a < b)
    x(2) = merge(p, q, a <= b)
    x(3) = merge(p, q, a > b)
    x(4) = merge(p, q, a >= b)
    x(5) = merge(p, q, a == b)
    x(6) = merge(p, q, a /= b)
    x(7) = merge(p, q, .not. a < b)
    x(8) = merge(p, q, .not. a <= b)
    x(9) = merge(p, q, .not. a > b)
    x(10) = merge(p, q, .not. a >= b)
    call letters(x > q, s(k))
  end do
  call show('r4  merge', s)
  ! Triangles and diamonds of REAL moves: selects at -O3 under -Keval.
  do k = 1, n
    a = av(k); b = bv(k)
    y = q; if (a < b) y = p; x(1) = y
    y = q; if (a <= b) y = p; x(2) = y
    y = q; if (a > b) y = p; x(3) = y
    y = q; if (a >= b) y = p; x(4) = y
    y = q; if (a == b) y = p; x(5) = y
    y = q; if (a /= b) y = p; x(6) = y
    y = q; if (.not. a < b) y = p; x(7) = y
    y = q; if (.not. a <= b) y = p; x(8) = y
    y = q; if (.not. a > b) y = p; x(9) = y
    y = q; if (.not. a >= b) y = p; x(10) = y
    call letters(x > q, s(k))
  end do
  call show('r4  tri  ', s)
  do k = 1, n
    a = av(k); b = bv(k)
    if (a < b) then; y = p; else; y = q; end if; x(1) = y
    if (a <= b) then; y = p; else; y = q; end if; x(2) = y
    if (a > b) then; y = p; else; y = q; end if; x(3) = y
    if (a >= b) then; y = p; else; y = q; end if; x(4) = y
    if (a == b) then; y = p; else; y = q; end if; x(5) = y
    if (a /= b) then; y = p; else; y = q; end if; x(6) = y
    if (.not. a < b) then; y = p; else; y = q; end if; x(7) = y
    if (.not. a <= b) then; y = p; else; y = q; end if; x(8) = y
    if (.not. a > b) then; y = p; else; y = q; end if; x(9) = y
    if (.not. a >= b) then; y = p; else; y = q; end if; x(10) = y
    call letters(x > q, s(k))
  end do
  call show('r4  dia  ', s)
end subroutine

subroutine rel8(av, bv, n)
  implicit none
  integer, intent(in) :: n
  real(8), intent(in) :: av(n), bv(n)
  real(8) :: a, b, p, q, y, x(10)
  character(len=10) :: s(9)
  logical :: l(10)
  integer :: k
  p = 1; q = 0
  do k = 1, n
    a = av(k); b = bv(k); s(k) = 'FFFFFFFFFF'
    if (a < b) s(k)(1:1) = 'T'
    if (a <= b) s(k)(2:2) = 'T'
    if (a > b) s(k)(3:3) = 'T'
    if (a >= b) s(k)(4:4) = 'T'
    if (a == b) s(k)(5:5) = 'T'
    if (a /= b) s(k)(6:6) = 'T'
    if (.not. a < b) s(k)(7:7) = 'T'
    if (.not. a <= b) s(k)(8:8) = 'T'
    if (.not. a > b) s(k)(9:9) = 'T'
    if (.not. a >= b) s(k)(10:10) = 'T'
  end do
  call show('r8  if   ', s)
  do k = 1, n
    a = av(k); b = bv(k)
    l(1) = a < b
    l(2) = a <= b
    l(3) = a > b
    l(4) = a >= b
    l(5) = a == b
    l(6) = a /= b
    l(7) = .not. a < b
    l(8) = .not. a <= b
    l(9) = .not. a > b
    l(10) = .not. a >= b
    call letters(l, s(k))
  end do
  call show('r8  value', s)
  do k = 1, n
    a = av(k); b = bv(k)
    x(1) = merge(p, q, a < b)
    x(2) = merge(p, q, a <= b)
    x(3) = merge(p, q, a > b)
    x(4) = merge(p, q, a >= b)
    x(5) = merge(p, q, a == b)
    x(6) = merge(p, q, a /= b)
    x(7) = merge(p, q, .not. a < b)
    x(8) = merge(p, q, .not. a <= b)
    x(9) = merge(p, q, .not. a > b)
    x(10) = merge(p, q, .not. a >= b)
    call letters(x > q, s(k))
  end do
  call show('r8  merge', s)
  ! Triangles and diamonds of REAL moves: selects at -O3 under -Keval.
  do k = 1, n
    a = av(k); b = bv(k)
    y = q; if (a < b) y = p; x(1) = y
    y = q; if (a <= b) y = p; x(2) = y
    y = q; if (a > b) y = p; x(3) = y
    y = q; if (a >= b) y = p; x(4) = y
    y = q; if (a == b) y = p; x(5) = y
    y = q; if (a /= b) y = p; x(6) = y
    y = q; if (.not. a < b) y = p; x(7) = y
    y = q; if (.not. a <= b) y = p; x(8) = y
    y = q; if (.not. a > b) y = p; x(9) = y
    y = q; if (.not. a >= b) y = p; x(10) = y
    call letters(x > q, s(k))
  end do
  call show('r8  tri  ', s)
  do k = 1, n
    a = av(k); b = bv(k)
    if (a < b) then; y = p; else; y = q; end if; x(1) = y
    if (a <= b) then; y = p; else; y = q; end if; x(2) = y
    if (a > b) then; y = p; else; y = q; end if; x(3) = y
    if (a >= b) then; y = p; else; y = q; end if; x(4) = y
    if (a == b) then; y = p; else; y = q; end if; x(5) = y
    if (a /= b) then; y = p; else; y = q; end if; x(6) = y
    if (.not. a < b) then; y = p; else; y = q; end if; x(7) = y
    if (.not. a <= b) then; y = p; else; y = q; end if; x(8) = y
    if (.not. a > b) then; y = p; else; y = q; end if; x(9) = y
    if (.not. a >= b) then; y = p; else; y = q; end if; x(10) = y
    call letters(x > q, s(k))
  end do
  call show('r8  dia  ', s)
end subroutine

subroutine rel16(av, bv, n)
  implicit none
  integer, intent(in) :: n
  real(16), intent(in) :: av(n), bv(n)
  real(16) :: a, b, p, q, x(10)
  character(len=10) :: s(9)
  logical :: l(10)
  integer :: k
  p = 1; q = 0
  do k = 1, n
    a = av(k); b = bv(k); s(k) = 'FFFFFFFFFF'
    if (a < b) s(k)(1:1) = 'T'
    if (a <= b) s(k)(2:2) = 'T'
    if (a > b) s(k)(3:3) = 'T'
    if (a >= b) s(k)(4:4) = 'T'
    if (a == b) s(k)(5:5) = 'T'
    if (a /= b) s(k)(6:6) = 'T'
    if (.not. a < b) s(k)(7:7) = 'T'
    if (.not. a <= b) s(k)(8:8) = 'T'
    if (.not. a > b) s(k)(9:9) = 'T'
    if (.not. a >= b) s(k)(10:10) = 'T'
  end do
  call show('r16 if   ', s)
  do k = 1, n
    a = av(k); b = bv(k)
    l(1) = a < b
    l(2) = a <= b
    l(3) = a > b
    l(4) = a >= b
    l(5) = a == b
    l(6) = a /= b
    l(7) = .not. a < b
    l(8) = .not. a <= b
    l(9) = .not. a > b
    l(10) = .not. a >= b
    call letters(l, s(k))
  end do
  call show('r16 value', s)
  do k = 1, n
    a = av(k); b = bv(k)
    x(1) = merge(p, q, a < b)
    x(2) = merge(p, q, a <= b)
    x(3) = merge(p, q, a > b)
    x(4) = merge(p, q, a >= b)
    x(5) = merge(p, q, a == b)
    x(6) = merge(p, q, a /= b)
    x(7) = merge(p, q, .not. a < b)
    x(8) = merge(p, q, .not. a <= b)
    x(9) = merge(p, q, .not. a > b)
    x(10) = merge(p, q, .not. a >= b)
    call letters(x > q, s(k))
  end do
  call show('r16 merge', s)
end subroutine

program nan_relationals
  implicit none
  integer, parameter :: n = 9
  real(4) :: v(3), a4(n), b4(n), z
  real(8) :: a8(n), b8(n)
  real(16) :: a16(n), b16(n)
  integer :: i, j, k, bits
  ! A quiet NaN from its bit pattern, and one from 0/0 for the last pair.
  bits = 2143289344
  v(1) = transfer(bits, 1.0)
  v(2) = 1.0; v(3) = 2.0
  k = 0
  do i = 1, 3
    do j = 1, 3
      k = k + 1
      a4(k) = v(i); b4(k) = v(j)
    end do
  end do
  z = 0.0
  a4(n) = z / z
  do k = 1, n
    a8(k) = a4(k); b8(k) = b4(k)
    a16(k) = a4(k); b16(k) = b4(k)
  end do
  call rel4(a4, b4, n)
  call rel8(a8, b8, n)
  call rel16(a16, b16, n)
end program
