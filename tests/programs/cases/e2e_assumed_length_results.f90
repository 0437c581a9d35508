! CHARACTER*(*) function results taking the caller's declared length,
! results of lengths from dummies, an allocatable array of words, a
! recursive sort of CHARACTER arrays with PACK, acronyms of sections.
character*(*) function pad_center(s)
  character*(*) s
  integer :: n, l
  n = len(pad_center)
  l = len_trim(adjustl(s))
  pad_center = ' '
  if (l >= n) then
    pad_center = adjustl(s)
  else
    pad_center((n - l) / 2 + 1:) = adjustl(s)
  end if
end function

function rot13(s) result(r)
  character(len=*), intent(in) :: s
  character(len=len(s)) :: r
  integer :: i, c
  do i = 1, len(s)
    c = ichar(s(i:i))
    select case (s(i:i))
    case ('a':'m', 'A':'M'); c = c + 13
    case ('n':'z', 'N':'Z'); c = c - 13
    end select
    r(i:i) = char(c)
  end do
end function

module words_mod
  implicit none
contains
  function split(s) result(w)
    character(len=*), intent(in) :: s
    character(len=16), allocatable :: w(:)
    integer :: i, n, st
    n = 0
    do i = 1, len_trim(s)
      if (s(i:i) /= ' ') then
        if (i == 1) then
          n = n + 1
        else if (s(i-1:i-1) == ' ') then
          n = n + 1
        end if
      end if
    end do
    allocate(w(n))
    n = 0
    st = 0
    do i = 1, len_trim(s) + 1
      if (i <= len_trim(s)) then
        if (s(i:i) /= ' ') then
          if (st == 0) st = i
          cycle
        end if
      end if
      if (st > 0) then
        n = n + 1
        w(n) = s(st:i-1)
        st = 0
      end if
    end do
  end function
  recursive function sort_words(w) result(r)
    character(len=*), intent(in) :: w(:)
    character(len=len(w)) :: r(size(w))
    character(len=len(w)) :: piv
    integer :: nl, ne
    if (size(w) <= 1) then
      r = w
      return
    end if
    piv = w(1)
    nl = count(w < piv)
    ne = count(w == piv)
    r(1:nl) = sort_words(pack(w, w < piv))
    r(nl+1:nl+ne) = piv
    r(nl+ne+1:) = sort_words(pack(w, w > piv))
  end function
  function acronym(w) result(a)
    character(len=*), intent(in) :: w(:)
    character(len=size(w)) :: a
    integer :: i
    do i = 1, size(w)
      a(i:i) = w(i)(1:1)
    end do
  end function
end module words_mod

program strlen
  use words_mod
  implicit none
  character(len=20) :: pad_center
  character(len=7) :: pc7
  external pad_center
  character(len=*), parameter :: s = 'portable network graphics and joint photographic experts group'
  character(len=16), allocatable :: w(:), sw(:)
  character(len=30) :: t
  interface
    function rot13(s) result(r)
      character(len=*), intent(in) :: s
      character(len=len(s)) :: r
    end function
  end interface
  integer :: i
  print '(3a)', '[', pad_center('hello'), ']'
  print '(3a)', '[', pad_center('   centered text   '), ']'
  print '(3a)', '[', pc7wrap('abc'), ']'
  t = rot13('Hello, World! Uryyb')
  print '(a)', trim(t)
  print '(a)', trim(rot13(t))
  allocate(w(size(split(s))), sw(size(split(s))))
  w = split(s)
  print '(a, i0)', 'words: ', size(w)
  print '(a)', acronym(w)
  print '(a)', acronym(w(1:3))
  print '(a)', acronym(w(::2))
  sw = sort_words(w)
  print '(10(a, 1x))', (trim(sw(i)), i = 1, size(sw))
  print '(a, l2)', 'sorted ok:', all(sw(1:size(sw)-1) <= sw(2:))
  print '(a, i0)', 'len of words: ', len(sw)
  print '(a)', trim(join2(sw(size(sw):1:-1)))
contains
  function pc7wrap(x) result(r)
    character(len=*), intent(in) :: x
    character(len=7) :: r
    character(len=7) :: pad_center
    external pad_center
    r = pad_center(x)
  end function
  function join2(v) result(r)
    character(len=*), intent(in) :: v(:)
    character(len=200) :: r
    integer :: k
    r = v(1)
    do k = 2, size(v)
      r = trim(r) // ',' // v(k)
    end do
  end function
end program strlen
