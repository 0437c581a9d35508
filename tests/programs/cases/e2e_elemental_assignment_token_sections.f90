module lengths
  implicit none
  type length
     real(8) :: m = 0.0d0
  end type length
  type feet
     real(8) :: ft = 0.0d0
  end type feet
  interface assignment(=)
     module procedure to_feet, to_len_int
  end interface
  interface operator(.approx.)
     module procedure approx_ll
  end interface
  interface operator(<)
     module procedure lt_ll
  end interface
  interface operator(+)
     module procedure add_ll
  end interface
contains
  elemental subroutine to_feet(f, l)
    type(feet), intent(out) :: f
    type(length), intent(in) :: l
    f%ft = l%m / 0.3048d0
  end subroutine
  elemental subroutine to_len_int(l, i)
    type(length), intent(out) :: l
    integer, intent(in) :: i
    l%m = real(i, 8)
  end subroutine
  elemental logical function approx_ll(a, b)
    type(length), intent(in) :: a, b
    approx_ll = abs(a%m - b%m) < 1.0d-6
  end function
  elemental logical function lt_ll(a, b)
    type(length), intent(in) :: a, b
    lt_ll = a%m < b%m
  end function
  elemental function add_ll(a, b) result(c)
    type(length), intent(in) :: a, b
    type(length) :: c
    c%m = a%m + b%m
  end function
end module lengths

program mix_probe
  use lengths
  implicit none
  type(length) :: ls(6), lt(6)
  type(feet) :: fs(6)
  type tok
     character(len=32) :: text
  end type tok
  type(tok), pointer :: toks(:)
  integer :: i, iv(6), n, loc(1)
  real(8) :: a(5, 5), w(5), s(3, 4)
  logical :: m(6)
  character(len=12) :: word

  ls = (/ (i * 3, i = 1, 6) /)
  print '(6f7.2)', ls%m
  ls(6:1:-2) = ls(1:5:2) + ls(2:6:2)
  print '(6f7.2)', ls%m
  fs = ls
  print '(6f9.4)', fs%ft
  lt = 9
  m = ls < lt
  print '(6l2)', m
  print '(6l2)', ls .approx. lt
  print '(a,i2)', 'count approx', count(ls .approx. lt)
  fs(2:5) = ls(5:2:-1)
  print '(6f9.4)', fs%ft

  allocate(toks(4))
  toks%text = (/ 'abc=12   ', 'de=-7    ', 'fgh=3.5  ', 'ij=100   ' /)
  do i = 1, 4
     n = index(toks(i)%text, '=')
     word = toks(i)%text(n+1:)
     if (scan(word, '.') > 0) then
        iv(i) = -999
     else
        read (word, *) iv(i)
     end if
  end do
  print '(4i6)', iv(1:4)
  print '(4(a,"|"))', toks%text(1:2)
  print '(a)', toks(4:1:-1)%text(2:3)
  call grow(toks, 7)
  toks(5:7)%text = 'new'
  print '(i3,7(1x,a))', size(toks), (trim(toks(i)%text), i = 1, 7)

  do i = 1, 5
     a(i, :) = (/ (real(mod(i * 7 + n * 3, 11), 8), n = 1, 5) /)
  end do
  w = (/ 1d0, -2d0, 3d0, -4d0, 5d0 /)
  print '(5f8.2)', matmul(a, w)
  print '(f10.3)', dot_product(a(1:5:2, 3), w(5:1:-2))
  s = spread(w(2:4), 2, 4)
  print '(4f6.1)', transpose(s)
  print '(5f6.1)', sum(spread(w, 1, 3), dim=1)
  loc = maxloc(abs(a(2:5, 4)))
  print '(a,i2)', 'maxloc in col 4 rows 2:5', loc
  loc = maxloc(a(:, 2), mask=a(:, 2) < 8d0)
  print '(a,i2)', 'masked maxloc', loc
  print '(a,i3)', 'int dot', dot_product((/ 1, 2, 3 /), (/ 4, -5, 6 /))
  print '(a,l2)', 'logical dot', dot_product((/ .true., .false. /), (/ .false., .true. /))
contains
  subroutine grow(p, n)
    type(tok), pointer :: p(:)
    integer, intent(in) :: n
    type(tok), pointer :: q(:)
    allocate(q(n))
    q(1:size(p)) = p
    deallocate(p)
    p => q
  end subroutine
end program mix_probe
