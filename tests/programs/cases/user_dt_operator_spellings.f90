! Defined relational operators used by both spellings (== and .EQ., < and
! .LT.), unary defined operators, an operator on (CHARACTER, type),
! defined assignment to an intrinsic variable, a generic whose specifics
! are an elemental and a rank-1 procedure (the non-elemental is taken for
! arrays of its rank), and a generic with an external specific.
module version_mod
  implicit none
  type version
    integer :: major = 0, minor = 0, patch = 0
  end type version
  interface operator(==)
    module procedure v_eq
  end interface
  interface operator(.lt.)
    module procedure v_lt
  end interface
  interface operator(.bump.)
    module procedure v_bump
  end interface
  interface operator(-)
    module procedure v_neg
  end interface
  interface operator(//)
    module procedure s_cat_v
  end interface
  interface assignment(=)
    module procedure int_from_v, v_from_text
  end interface
  interface describe
    module procedure describe_one, describe_list
  end interface
  interface weight
    module procedure weight_any
    integer function weight_ext(s)
      character(len=*), intent(in) :: s
    end function weight_ext
  end interface
contains
  elemental logical function v_eq(a, b)
    type(version), intent(in) :: a, b
    v_eq = a%major == b%major .and. a%minor == b%minor .and. a%patch == b%patch
  end function v_eq
  elemental logical function v_lt(a, b)
    type(version), intent(in) :: a, b
    v_lt = a%major < b%major .or. (a%major == b%major .and. (a%minor < b%minor .or. &
           (a%minor == b%minor .and. a%patch < b%patch)))
  end function v_lt
  elemental function v_bump(a) result(r)
    type(version), intent(in) :: a
    type(version) :: r
    r = a
    r%patch = r%patch + 1
  end function v_bump
  function v_neg(a) result(r)
    type(version), intent(in) :: a
    type(version) :: r
    r = version(a%major, 0, 0)
  end function v_neg
  function s_cat_v(s, v) result(r)
    character(len=*), intent(in) :: s
    type(version), intent(in) :: v
    character(len=len(s) + 14) :: r
    write (r, '(a,i0,".",i0,".",i0)') s, v%major, v%minor, v%patch
  end function s_cat_v
  subroutine int_from_v(k, v)
    integer, intent(out) :: k
    type(version), intent(in) :: v
    k = v%major * 10000 + v%minor * 100 + v%patch
  end subroutine int_from_v
  subroutine v_from_text(v, s)
    type(version), intent(out) :: v
    character(len=*), intent(in) :: s
    integer :: d1, d2
    d1 = index(s, '.')
    d2 = index(s, '.', back=.true.)
    read (s(1:d1 - 1), *) v%major
    read (s(d1 + 1:d2 - 1), *) v%minor
    read (s(d2 + 1:), *) v%patch
  end subroutine v_from_text
  elemental integer function describe_one(v)
    type(version), intent(in) :: v
    describe_one = 1
  end function describe_one
  integer function describe_list(v)
    type(version), intent(in) :: v(:)
    describe_list = 100 + size(v)
  end function describe_list
  integer function weight_any(v)
    type(version), intent(in) :: v
    weight_any = v%major + v%minor + v%patch
  end function weight_any
end module version_mod

integer function weight_ext(s)
  character(len=*), intent(in) :: s
  weight_ext = len_trim(s)
end function weight_ext

program operator_spellings
  use version_mod
  implicit none
  type(version) :: a, b, list(5), m(2, 2)
  integer :: code, i, best

  a = '1.4.2'
  b = version(1, 10, 0)
  write (*, '(a,3i3)') 'a', a%major, a%minor, a%patch
  write (*, '(a,2l2)') 'a == b, a .eq. b  ', a == b, a .eq. b
  write (*, '(a,2l2)') 'a < b,  a .lt. b  ', a < b, a .lt. b
  write (*, '(a,2l2)') 'b < a,  .not.(a<b)', b < a, .not. (a < b)
  write (*, '(a,l2)') 'bumped twice == 1.4.4', .bump. (.bump. a) == version(1, 4, 4)
  code = a
  write (*, '(a,i8)') 'code', code
  code = -b
  write (*, '(a,i8)') 'code of -b', code
  write (*, '(a)') trim('release ' // .bump. b)

  list(1) = '2.0.0'
  list(2) = '1.9.12'
  list(3) = '1.10.0'
  list(4) = '0.9.9'
  list(5) = '1.10.0'
  best = 1
  do i = 2, 5
    if (list(best) .lt. list(i)) best = i
  end do
  write (*, '(a,a)') 'newest ', trim('' // list(best))
  write (*, '(a,5l2)') 'equal to 1.10.0', list == b
  write (*, '(a,5l2)') 'older than 1.10', list < b
  list = .bump. list
  write (*, '(a,5i4)') 'patches', list%patch
  m = reshape(list(1:4), (/ 2, 2 /))
  write (*, '(a,i5)') 'describe scalar', describe(a)
  write (*, '(a,i5)') 'describe list  ', describe(list)
  write (*, '(a,i5)') 'describe sect  ', describe(list(2:4))
  write (*, '(a,4i3)') 'describe rank 2', describe(m)
  write (*, '(a,2i4)') 'weights', weight(b), weight('abc  ')
end program operator_spellings
