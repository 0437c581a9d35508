module dp_tools
  implicit none
  integer, parameter :: i8 = selected_int_kind(18)
contains

  function edit_distance(a, b, ops) result(d)
    character(len=*), intent(in) :: a, b
    character(len=*), intent(out) :: ops
    integer :: d
    integer, allocatable :: t(:,:)
    integer :: i, j, m, n, k
    character(len=len(ops)) :: rev
    m = len(a); n = len(b)
    allocate(t(0:m, 0:n))
    t(:,0) = (/ (i, i = 0, m) /)
    t(0,:) = (/ (j, j = 0, n) /)
    do j = 1, n
      do i = 1, m
        if (a(i:i) == b(j:j)) then
          t(i,j) = t(i-1,j-1)
        else
          t(i,j) = 1 + min(t(i-1,j-1), t(i-1,j), t(i,j-1))
        end if
      end do
    end do
    d = t(m,n)
    ! trace back: M match, S substitute, D delete, I insert
    i = m; j = n; k = 0
    rev = ' '
    do while (i > 0 .or. j > 0)
      k = k + 1
      if (i > 0 .and. j > 0) then
        if (a(i:i) == b(j:j) .and. t(i,j) == t(i-1,j-1)) then
          rev(k:k) = 'M'; i = i - 1; j = j - 1; cycle
        end if
        if (t(i,j) == t(i-1,j-1) + 1) then
          rev(k:k) = 'S'; i = i - 1; j = j - 1; cycle
        end if
      end if
      if (i > 0) then
        if (t(i,j) == t(i-1,j) + 1) then
          rev(k:k) = 'D'; i = i - 1; cycle
        end if
      end if
      rev(k:k) = 'I'; j = j - 1
    end do
    ops = ' '
    do i = 1, k
      ops(i:i) = rev(k-i+1:k-i+1)
    end do
    deallocate(t)
  end function edit_distance

  function lcs(a, b) result(s)
    character(len=*), intent(in) :: a, b
    character(len=min(len(a),len(b))) :: s
    integer :: l(0:len(a), 0:len(b))
    integer :: i, j, k
    l = 0
    do i = 1, len(a)
      do j = 1, len(b)
        if (a(i:i) == b(j:j)) then
          l(i,j) = l(i-1,j-1) + 1
        else
          l(i,j) = max(l(i-1,j), l(i,j-1))
        end if
      end do
    end do
    s = ' '
    i = len(a); j = len(b); k = l(i,j)
    do while (k > 0)
      if (a(i:i) == b(j:j)) then
        s(k:k) = a(i:i); k = k - 1; i = i - 1; j = j - 1
      else if (l(i-1,j) >= l(i,j-1)) then
        i = i - 1
      else
        j = j - 1
      end if
    end do
  end function lcs

  subroutine knapsack(w, v, cap, best, take)
    integer, intent(in) :: w(:), v(:), cap
    integer, intent(out) :: best
    logical, intent(out) :: take(size(w))
    integer :: f(0:size(w), 0:cap)
    integer :: i, c
    f = 0
    do i = 1, size(w)
      f(i,:) = f(i-1,:)
      do c = w(i), cap
        f(i,c) = max(f(i-1,c), f(i-1,c-w(i)) + v(i))
      end do
    end do
    best = f(size(w), cap)
    take = .false.
    c = cap
    do i = size(w), 1, -1
      if (f(i,c) /= f(i-1,c)) then
        take(i) = .true.
        c = c - w(i)
      end if
    end do
  end subroutine knapsack

  function coin_ways(coins, amount) result(ways)
    integer, intent(in) :: coins(:), amount
    integer(i8) :: ways
    integer(i8) :: t(0:amount)
    integer :: i, a
    t = 0_i8
    t(0) = 1_i8
    do i = 1, size(coins)
      do a = coins(i), amount
        t(a) = t(a) + t(a - coins(i))
      end do
    end do
    ways = t(amount)
  end function coin_ways

  subroutine matrix_chain(dims, cost, split)
    integer, intent(in) :: dims(0:)
    integer(i8), intent(out) :: cost
    integer, intent(out) :: split(:,:)
    integer(i8) :: m(size(dims)-1, size(dims)-1), q
    integer :: n, len_, i, j, k
    n = size(dims) - 1
    m = 0_i8
    split = 0
    do len_ = 2, n
      do i = 1, n - len_ + 1
        j = i + len_ - 1
        m(i,j) = huge(1_i8)
        do k = i, j - 1
          q = m(i,k) + m(k+1,j) + int(dims(i-1),i8)*dims(k)*dims(j)
          if (q < m(i,j)) then
            m(i,j) = q
            split(i,j) = k
          end if
        end do
      end do
    end do
    cost = m(1,n)
  end subroutine matrix_chain

  recursive function parens(split, i, j) result(s)
    integer, intent(in) :: split(:,:), i, j
    character(len=80) :: s
    character(len=8) :: buf
    if (i == j) then
      write(buf, '(a,i0)') 'A', i
      s = buf
    else
      s = '(' // trim(parens(split, i, split(i,j))) // ' ' // &
          trim(parens(split, split(i,j)+1, j)) // ')'
    end if
  end function parens

  integer function lis_length(x, seq) result(best)
    integer, intent(in) :: x(:)
    integer, intent(out) :: seq(:)
    integer :: l(size(x)), prev(size(x)), i, j, k
    l = 1
    prev = 0
    do i = 2, size(x)
      do j = 1, i - 1
        if (x(j) < x(i) .and. l(j) + 1 > l(i)) then
          l(i) = l(j) + 1
          prev(i) = j
        end if
      end do
    end do
    k = maxval(maxloc(l))
    best = l(k)
    do i = best, 1, -1
      seq(i) = x(k)
      k = prev(k)
    end do
  end function lis_length
end module dp_tools

program dynamic_programs
  use dp_tools
  implicit none
  character(len=12), parameter :: words(2,5) = reshape( (/ &
     'kitten      ', 'sitting     ', &
     'flaw        ', 'lawn        ', &
     'intention   ', 'execution   ', &
     'abc         ', 'abc         ', &
     'sunday      ', 'saturday    ' /), (/ 2, 5 /))
  character(len=40) :: ops
  integer :: k, d, best, i
  integer :: w(6) = (/ 12, 7, 11, 8, 9, 5 /), v(6) = (/ 24, 13, 23, 15, 16, 9 /)
  logical :: take(6)
  integer :: split(6,6), seq(16), nlis
  integer(i8) :: cost
  integer, parameter :: seqx(16) = (/ 0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15 /)

  write(*,'(a)') '--- edit distance ---'
  do k = 1, size(words, 2)
    d = edit_distance(trim(words(1,k)), trim(words(2,k)), ops)
    write(*,'(a10,1x,a10,i3,2x,a)') trim(words(1,k)), trim(words(2,k)), d, trim(ops)
  end do

  write(*,'(a)') '--- longest common subsequence ---'
  write(*,'(3a)') '[', trim(lcs('AGGTABQXYZ', 'GXTXAYBQZ')), ']'
  write(*,'(3a)') '[', trim(lcs('thisisatest', 'testing123testing')), ']'
  write(*,'(3a)') '[', trim(lcs('abc', 'xyz')), ']'

  write(*,'(a)') '--- knapsack ---'
  do k = 10, 40, 10
    call knapsack(w, v, k, best, take)
    write(*,'(a,i3,a,i4,a,6l2,a,i3)') 'cap', k, ' best', best, ' take', take, &
         ' weight', sum(w, mask=take)
  end do

  write(*,'(a)') '--- coin change ---'
  write(*,'(a,i0)') 'ways(100; 1 5 10 25 50) = ', coin_ways((/ 1, 5, 10, 25, 50 /), 100)
  write(*,'(a,i0)') 'ways(1000; 1 2 5 10 20 50 100 200) = ', &
       coin_ways((/ 1, 2, 5, 10, 20, 50, 100, 200 /), 1000)
  write(*,'(a,i0)') 'ways(7; 2 4) = ', coin_ways((/ 2, 4 /), 7)

  write(*,'(a)') '--- matrix chain ---'
  call matrix_chain((/ 30, 35, 15, 5, 10, 20, 25 /), cost, split)
  write(*,'(a,i0)') 'cost = ', cost
  write(*,'(a)') trim(parens(split, 1, 6))
  call matrix_chain((/ 40, 20, 30, 10, 30 /), cost, split(1:4,1:4))
  write(*,'(a,i0,2a)') 'cost = ', cost, '  ', trim(parens(split(1:4,1:4), 1, 4))

  write(*,'(a)') '--- longest increasing subsequence ---'
  nlis = lis_length(seqx, seq)
  write(*,'(a,i0,a,20(1x,i0))') 'length ', nlis, ':', (seq(i), i = 1, nlis)
end program dynamic_programs
