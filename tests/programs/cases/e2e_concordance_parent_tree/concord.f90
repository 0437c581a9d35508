program concordance
  use bst
  implicit none
  type(tree) :: t
  type(node), pointer :: p
  character(len=132) :: line
  character(len=wl) :: w
  character(len=wl), allocatable :: words(:)
  integer, allocatable :: counts(:)
  integer :: ios, nlines, b, e, n, i, lev(12), longest
  character(len=5), parameter :: gone(3) = (/ 'the  ', 'of   ', 'quick' /)
  character(len=*), parameter :: letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'''

  nlines = 0
  read_loop: do
    read (*, '(a)', end=100) line
    nlines = nlines + 1
    e = 0
    do
      b = scan(line(e+1:), letters)
      if (b == 0) cycle read_loop
      b = b + e
      e = verify(line(b:), letters)
      if (e == 0) then
        e = len(line)
      else
        e = b + e - 2
      end if
      w = lower(line(b:e))
      call insert(t, w)
      if (e >= len(line)) cycle read_loop
    end do
  end do read_loop
100 continue
  write (*, '(a, i0, a, i0, a, i0)') 'lines ', nlines, ', distinct ', t%size, ', height ', height(t%root)
  allocate (words(t%size), counts(t%size))
  n = 0
  call inorder(t%root, words, counts, n)
  longest = maxval(len_trim(words))
  do i = 1, n
    if (counts(i) > 1) write (*, '(a, 1x, i3, 1x, a)') words(i)(1:longest), counts(i), repeat('#', counts(i))
  end do
  lev = 0
  call level_counts(t%root, 1, lev)
  write (*, '(a, 12i3)') 'levels', lev(1:height(t%root))

  ! walk by successor from the first node
  p => first(t%root)
  line = ' '
  do while (associated(p))
    if (p%key(1:1) == 't') line = trim(line) // ' ' // trim(p%key)
    p => successor(p)
  end do
  write (*, '(a)') 'walk t:' // trim(line)

  ! remove some words and check order survives
  do i = 1, 3
    w = gone(i)
    p => lookup(t, w)
    if (associated(p)) then
      write (*, '(3a, i0)') 'remove ', trim(w), ' count ', p%count
      call remove(t, p)
    end if
  end do
  p => lookup(t, 'zebra')
  write (*, '(a, l2)') 'zebra found:', associated(p)
  deallocate (words, counts)
  allocate (words(t%size), counts(t%size))
  n = 0
  call inorder(t%root, words, counts, n)
  write (*, '(a, i0, a, l2)') 'after: ', n, ' sorted', all(words(1:n-1) < words(2:n))
  write (*, '(5(a, :, ","))') (trim(words(i)), i = 1, min(n, 10))
  call destroy(t%root)
contains
  function lower(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i, k
    r = s
    do i = 1, len(s)
      k = index('ABCDEFGHIJKLMNOPQRSTUVWXYZ', s(i:i))
      if (k > 0) r(i:i) = achar(iachar('a') + k - 1)
    end do
  end function lower
end program concordance
