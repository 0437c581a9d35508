! The accessors reach the user through a module that passes them on.
module club
  use people, only: person, team, make_person, short => given_name, padded_name, lead_name, initials_into
  implicit none
  type(team), save :: board
contains
  subroutine elect(given, code)
    character(len=*), intent(in) :: given, code
    board%lead = make_person(given, code, 50)
    board%title = 'chair'
  end subroutine
end module club
