module word_tree
  implicit none
  type tnode
    character(len=12) :: word
    integer :: count = 0
    type(tnode), pointer :: left => null(), right => null()
  end type tnode
contains
  recursive subroutine insert(t, w)
    type(tnode), pointer :: t
    character(len=*), intent(in) :: w
    if (.not. associated(t)) then
      allocate(t)
      t%word = w
      t%count = 1
    else if (w < t%word) then
      call insert(t%left, w)
    else if (w > t%word) then
      call insert(t%right, w)
    else
      t%count = t%count + 1
    end if
  end subroutine insert

  recursive subroutine walk(t, line, n)
    type(tnode), pointer :: t
    character(len=*), intent(inout) :: line
    integer, intent(inout) :: n
    character(len=16) :: item
    if (.not. associated(t)) return
    call walk(t%left, line, n)
    write (item, '(a, "=", i0)') trim(t%word), t%count
    line = trim(line) // ' ' // trim(item)
    n = n + 1
    call walk(t%right, line, n)
  end subroutine walk

  recursive integer function depth(t) result(d)
    type(tnode), pointer :: t
    if (.not. associated(t)) then
      d = 0
    else
      d = 1 + max(depth(t%left), depth(t%right))
    end if
  end function depth

  recursive subroutine release(t)
    type(tnode), pointer :: t
    if (.not. associated(t)) return
    call release(t%left)
    call release(t%right)
    deallocate(t)
  end subroutine release

  function upper(s) result(u)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: u
    integer :: i, c
    u = s
    do i = 1, len(s)
      c = iachar(s(i:i))
      if (c >= iachar('a') .and. c <= iachar('z')) u(i:i) = achar(c - 32)
    end do
  end function upper

  function reversed(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len_trim(s)) :: r
    integer :: i, n
    n = len_trim(s)
    do i = 1, n
      r(i:i) = s(n - i + 1:n - i + 1)
    end do
  end function reversed
end module word_tree

program text_tools
  use word_tree
  implicit none
  type(tnode), pointer :: root => null()
  character(len=200) :: line, out
  character(len=12) :: words(40)
  integer :: nw, i, p, n, ios, total, nums(5)
  real(8) :: r8
  character(len=30) :: buf

  nw = 0
  do
    read (*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    p = 1
    do while (p <= len_trim(line))
      i = scan(line(p:), ' ,.;')
      if (i == 0) i = len_trim(line(p:)) + 1
      if (i > 1) then
        nw = nw + 1
        words(nw) = line(p:p + i - 2)
        call insert(root, words(nw))
      end if
      p = p + i
    end do
  end do
  write (*, '(a, i3)') 'words read ', nw
  out = ''
  n = 0
  call walk(root, out, n)
  write (*, '(a)') trim(adjustl(out))
  write (*, '(a, i3, a, i3)') 'distinct ', n, ' depth ', depth(root)
  write (*, '(a, a)') 'upper: ', upper(trim(words(1)) // '-' // trim(words(2)))
  write (*, '(a, a, a)') '[', reversed(words(3)), ']'
  write (*, '(a, i3, i3, i3)') 'index ', index('mississippi', 'ss'), index('mississippi', 'ss', back=.true.), &
       index('mississippi', 'x')
  write (*, '(a, i3, i3, i3)') 'scan/verify ', scan('fortran', 'rt'), scan('fortran', 'rt', .true.), &
       verify('aabbcx', 'abc')
  write (*, '(a, a, a)') '[', adjustr('  left   '), ']'
  write (*, '(a, a, a)') '[', repeat('ab', 3) // repeat('-', 0), ']'
  write (*, '(a, l1, l2, l2)') 'lexical ', lge('b', 'a'), llt('abc', 'abd'), 'abc' == 'abc   '
  total = sum(len_trim(words(1:nw)))
  write (*, '(a, i4)') 'letters ', total
  call release(root)
  write (*, '(a, l1)') 'released ', .not. associated(root)

  ! internal I/O round trips
  write (buf, '(5i4)') (i * i, i = 1, 5)
  read (buf, *) nums
  write (*, '(a, 5i4, i5)') 'reread ', nums, sum(nums)
  write (buf, '(f12.6)') 3.25d0
  read (buf, '(f12.6)') r8
  write (*, '(a, f8.4)') 'real reread ', r8 * 2
  buf = '  17, 2.5e1 , 7*0  '
  read (buf, *) n, r8
  write (*, '(a, i4, f8.2)') 'list read ', n, r8
  write (buf, '(i0, a, i0)') -42, '/', 7
  write (*, '(a, a, a)') '<', trim(buf), '>'
  write (buf, '(a, t10, a, tl3, a)') 'abc', 'defgh', 'XY'
  write (*, '(a, a, a)') '<', trim(buf), '>'
  write (buf, '(3(i2.2, :, ":"))') 9, 5, 30
  write (*, '(a)') trim(buf)
  write (buf, '(sp, i4, ss, i4, bz)') 12, 12
  write (*, '(a)') trim(buf)
end program text_tools
