module text_tools
  implicit none
  integer, parameter :: wlen = 16, maxw = 400
  character(len=*), parameter :: letters = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'
  character(len=*), parameter :: delims = ' ,.;:!?()"-'
contains
  elemental function lower(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: i, c
    t = s
    do i = 1, len(s)
      c = iachar(s(i:i))
      if (c >= iachar('A') .and. c <= iachar('Z')) t(i:i) = achar(c + 32)
    end do
  end function lower

  subroutine tokenize(line, words, nw, nskipped)
    character(len=*), intent(in) :: line
    character(len=wlen), intent(inout) :: words(:)
    integer, intent(inout) :: nw, nskipped
    integer :: p, q, n
    character(len=len(line)) :: rest
    rest = line
    do
      p = verify(rest, delims)
      if (p == 0) exit
      rest = rest(p:)
      q = scan(rest, delims)
      if (q == 0) q = len_trim(rest) + 1
      n = q - 1
      if (verify(rest(1:n), letters // "'") == 0 .and. nw < size(words)) then
        nw = nw + 1
        words(nw) = lower(rest(1:min(n, wlen)))
      else
        nskipped = nskipped + 1
      end if
      if (q > len(rest)) exit
      rest = rest(q:)
    end do
  end subroutine tokenize

  subroutine heap_sort(keys, vals)
    ! descending by count, then ascending by word
    character(len=wlen), intent(inout) :: keys(:)
    integer, intent(inout) :: vals(:)
    integer :: n, i, last
    n = size(keys)
    do i = n / 2, 1, -1
      call sift(i, n)
    end do
    do last = n, 2, -1
      call swap(1, last)
      call sift(1, last - 1)
    end do
  contains
    logical function before(i, j)
      integer, intent(in) :: i, j
      ! true when entry i belongs after entry j in the result; the heap's root is the last one
      if (vals(i) /= vals(j)) then
        before = vals(i) < vals(j)
      else
        before = llt(keys(j), keys(i))
      end if
    end function before
    subroutine swap(i, j)
      integer, intent(in) :: i, j
      character(len=wlen) :: tk
      integer :: tv
      tk = keys(i); keys(i) = keys(j); keys(j) = tk
      tv = vals(i); vals(i) = vals(j); vals(j) = tv
    end subroutine swap
    subroutine sift(start, nn)
      integer, intent(in) :: start, nn
      integer :: root, child
      root = start
      do while (2 * root <= nn)
        child = 2 * root
        if (child < nn) then
          if (before(child + 1, child)) child = child + 1
        end if
        if (before(child, root)) then
          call swap(root, child)
          root = child
        else
          return
        end if
      end do
    end subroutine sift
  end subroutine heap_sort
end module text_tools

program word_freq
  use text_tools
  implicit none
  character(len=120) :: line
  character(len=wlen) :: words(maxw), uniq(maxw)
  integer :: cnt(maxw), nw, nu, i, j, ios, nlines, nskip, longest
  logical :: found

  nw = 0; nskip = 0; nlines = 0
  do
    read (*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    nlines = nlines + 1
    call tokenize(line, words, nw, nskip)
  end do
  nu = 0
  do i = 1, nw
    found = .false.
    do j = 1, nu
      if (uniq(j) == words(i)) then
        cnt(j) = cnt(j) + 1
        found = .true.
        exit
      end if
    end do
    if (.not. found) then
      nu = nu + 1
      uniq(nu) = words(i)
      cnt(nu) = 1
    end if
  end do
  call heap_sort(uniq(1:nu), cnt(1:nu))
  write (*, '(a, i4, a, i4, a, i4, a, i3)') 'lines', nlines, '  words', nw, '  distinct', nu, &
       '  skipped', nskip
  write (*, '(a)') 'rank  word              count  share'
  do i = 1, min(12, nu)
    write (*, '(i4, 2x, a, i6, f7.2, a)') i, uniq(i), cnt(i), 100.0 * cnt(i) / nw, '%'
  end do
  longest = maxloc(len_trim(uniq(1:nu)), dim=1)
  write (*, '(3a, i0)') 'longest: "', trim(uniq(longest)), '" len=', len_trim(uniq(longest))
  write (*, '(a, i0)') 'words seen once: ', count(cnt(1:nu) == 1)
  write (*, '(a, l2)') 'sorted:', all(cnt(1:nu-1) >= cnt(2:nu))
  write (*, '(a, 4(1x, a, "=", i0))') 'starting with:', &
       ('adft'(i:i), count(uniq(1:nu)(1:1) == 'adft'(i:i)), i = 1, 4)
  write (*, '(a, i0, a, i0)') "index of 'the' in a line: ", index(lower('Over THE hill'), 'the'), &
       ' back: ', index('the cat the', 'the', back=.true.)
end program word_freq
