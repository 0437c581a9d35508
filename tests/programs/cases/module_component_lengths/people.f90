! Accessors of a type with PRIVATE components: results and a dummy whose
! length is LEN or LEN_TRIM of a CHARACTER component of a dummy.
module people
  implicit none
  private
  public :: person, team, make_person, given_name, padded_name, lead_name, initials_into
  type person
    private
    integer :: age = 0
    character(len=12) :: given = ''
    character(len=4) :: code = ''
  end type
  type team
    type(person) :: lead
    character(len=20) :: title = ''
  end type
contains
  type(person) function make_person(given, code, age)
    character(len=*), intent(in) :: given, code
    integer, intent(in) :: age
    make_person%given = given
    make_person%code = code
    make_person%age = age
  end function
  function given_name(p) result(s)
    type(person), intent(in) :: p
    character(len=len_trim(p%given)) :: s
    s = p%given
  end function
  function padded_name(p, n) result(s)
    type(person), intent(in) :: p
    integer, intent(in) :: n
    character(len=len(p%given) + len(p%code) + n) :: s
    s = p%given // p%code
  end function
  function lead_name(t) result(s)
    type(team), intent(in) :: t
    character(len=len_trim(t%lead%given) + len_trim(t%title) + 1) :: s
    s = trim(t%title) // ' ' // t%lead%given
  end function
  subroutine initials_into(p, buf)
    type(person), intent(in) :: p
    character(len=len(p%code)), intent(out) :: buf
    buf = p%code
  end subroutine
end module people
