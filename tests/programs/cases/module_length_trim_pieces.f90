module module_length_trim_pieces_m
contains
  function tail(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len_trim(s(2:))) :: r
    r = s(2:)
  end function
  function part(s, i, j) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: i, j
    character(len=len_trim(s(i:j))) :: r
    r = s(i:j)
  end function
  function elem(w, n) result(r)
    character(len=*), intent(in) :: w(:)
    integer, intent(in) :: n
    character(len=len_trim(w(n)(2:))) :: r
    r = w(n)(2:)
  end function
  function left(w, n) result(r)
    character(len=*), intent(in) :: w(3)
    integer, intent(in) :: n
    character(len=len_trim(adjustl(w(n)))) :: r
    r = adjustl(w(n))
  end function
  function leftsub(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(trim(adjustl(s(3:))))) :: r
    r = adjustl(s(3:))
  end function
  function joined(a, b) result(r)
    character(len=*), intent(in) :: a, b
    character(len=len_trim(a(1:2) // b)) :: r
    r = a(1:2) // b
  end function
  function counts(s, w, n) result(r)
    character(len=*), intent(in) :: s, w(:)
    integer, intent(in) :: n
    integer :: r(len_trim(s(2:)) + len_trim(w(n)(3:)))
    r = 1
  end function
  subroutine show(s, c)
    character(len=*), intent(in) :: s
    character(len=len_trim(adjustl(s(2:)))), intent(in) :: c
    print '(i0,1x,a,a)', len(c), c, '|'
  end subroutine
end module
program module_length_trim_pieces
  use module_length_trim_pieces_m
  character(len=8) :: w(3)
  w = (/ 'abc     ', '  xy z  ', '        ' /)
  print '(i0,1x,a,a)', len(tail('xhello   ')), tail('xhello   '), '|'
  print '(i0,1x,a,a)', len(tail('x   ')), tail('x   '), '|'
  print '(i0,1x,a,a)', len(part('abc  def  ', 2, 6)), part('abc  def  ', 2, 6), '|'
  print '(i0,1x,a,a)', len(part('abc  def  ', 4, 5)), part('abc  def  ', 4, 5), '|'
  print '(i0,1x,a,a)', len(elem(w, 2)), elem(w, 2), '|'
  print '(i0,1x,a,a)', len(elem(w, 3)), elem(w, 3), '|'
  print '(i0,1x,a,a)', len(left(w, 1)), left(w, 1), '|'
  print '(i0,1x,a,a)', len(left(w, 2)), left(w, 2), '|'
  print '(i0,1x,a,a)', len(left(w, 3)), left(w, 3), '|'
  print '(i0,1x,a,a)', len(leftsub('ab   q r  ')), leftsub('ab   q r  '), '|'
  print '(i0,1x,a,a)', len(leftsub('ab  ')), leftsub('ab  '), '|'
  print '(i0,1x,a,a)', len(joined('a b', 'cd  ')), joined('a b', 'cd  '), '|'
  print '(i0,1x,a,a)', len(joined('  ', '   ')), joined('  ', '   '), '|'
  print '(i0)', size(counts('xab  ', w, 2)), size(counts('x', w, 3))
  call show('x   pq  ', 'pq')
  call show('x       ', '')
end program
