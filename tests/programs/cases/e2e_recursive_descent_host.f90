module expr_eval
  implicit none
  character(len=80), save :: src
  integer, save :: pos
contains
  ! recursive descent: expr = term {(+|-) term}; term = factor {(*|/) factor}; factor = num | (expr) | -factor
  recursive real function expr() result(v)
    real :: t
    character :: op
    v = term()
    do
      call skip()
      if (pos > len_trim(src)) exit
      op = src(pos:pos)
      if (op /= '+' .and. op /= '-') exit
      pos = pos + 1
      t = term()
      if (op == '+') then
        v = v + t
      else
        v = v - t
      end if
    end do
  end function expr

  recursive real function term() result(v)
    real :: t
    character :: op
    v = factor()
    do
      call skip()
      if (pos > len_trim(src)) exit
      op = src(pos:pos)
      if (op /= '*' .and. op /= '/') exit
      pos = pos + 1
      t = factor()
      if (op == '*') then
        v = v * t
      else
        v = v / t
      end if
    end do
  end function term

  recursive real function factor() result(v)
    integer :: start, ios
    call skip()
    if (src(pos:pos) == '(') then
      pos = pos + 1
      v = expr()
      call skip()
      if (src(pos:pos) == ')') pos = pos + 1
    else if (src(pos:pos) == '-') then
      pos = pos + 1
      v = -factor()
    else
      start = pos
      do while (pos <= len_trim(src))
        if (scan(src(pos:pos), '0123456789.') == 0) exit
        pos = pos + 1
      end do
      read(src(start:pos-1), *, iostat=ios) v
      if (ios /= 0) v = 0.0
    end if
  end function factor

  subroutine skip()
    do while (pos <= len(src))
      if (src(pos:pos) /= ' ') exit
      pos = pos + 1
    end do
  end subroutine skip

  real function evaluate(text)
    character(len=*), intent(in) :: text
    src = text
    pos = 1
    evaluate = expr()
  end function evaluate
end module expr_eval

program host_association
  use expr_eval
  implicit none
  integer :: depth_seen, calls, i
  real :: acc(10)
  character(len=40) :: cases(6)
  cases(1) = '1 + 2 * 3'
  cases(2) = '(1 + 2) * 3'
  cases(3) = '-4 + 10 / 4'
  cases(4) = '2 * (3 + (4 - 1) * 2) - -1'
  cases(5) = '  7  '
  cases(6) = '1.5 * 1.5 * 4 / (2 - 0.5)'
  do i = 1, size(cases)
    print '(a,a,f10.4)', cases(i)(1:30), ' = ', evaluate(trim(cases(i)))
  end do
  depth_seen = 0
  calls = 0
  acc = 0.0
  print '(a,i0)', 'ackermann(2,3) = ', ack(2, 3)
  print '(a,i0,a,i0)', 'calls ', calls, ' max depth ', depth_seen
  call fill(5)
  print '(a,10f6.1)', 'acc ', acc
  print '(a,i0)', 'hanoi moves ', hanoi(6, 1, 3, 2)
contains
  recursive integer function ack(m, n) result(r)
    integer, intent(in) :: m, n
    integer, save :: depth = 0
    depth = depth + 1
    calls = calls + 1
    depth_seen = max(depth_seen, depth)
    if (m == 0) then
      r = n + 1
    else if (n == 0) then
      r = ack(m - 1, 1)
    else
      r = ack(m - 1, ack(m, n - 1))
    end if
    depth = depth - 1
  end function ack

  recursive subroutine fill(k)
    integer, intent(in) :: k
    if (k == 0) return
    acc(k) = acc(k) + real(k)
    acc(11 - k) = acc(11 - k) + 0.5 * real(k)
    call fill(k - 1)
    acc(k) = acc(k) * 2.0
  end subroutine fill

  recursive integer function hanoi(n, from, to, via) result(moves)
    integer, intent(in) :: n, from, to, via
    if (n == 0) then
      moves = 0
    else
      moves = hanoi(n - 1, from, via, to) + 1 + hanoi(n - 1, via, to, from)
    end if
  end function hanoi
end program host_association
