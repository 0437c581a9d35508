! The group alone is visible here: its objects are read all the same.
subroutine reload(unit)
  use settings, only: config, report
  integer :: unit
  read (unit, nml=config)
  call report()
end subroutine
