      A='IT''S'
      B='AB''CD'
      C='AB' 'CD'
      D='AB'"CD"
